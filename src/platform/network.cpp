// The update check's fetch on QNetworkAccessManager.
#include "platform/network.h"

#include "platform/windows.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

// Turns one asynchronous GET into a blocking call: a local event loop runs until the reply
// finishes, and the outcome comes back as a plain result. The signal handlers record in local
// flags why they stop a transfer, then abort the reply; the abort finishes it, which quits the
// loop, and the flags decide the status. The shared current and cancelled let cancelFetch, called
// from a handler that the loop serves, reach the reply under way.
bool loopbackHttp = false;
QPointer<QNetworkReply> current;
bool cancelled = false;

// HTTPS, or plain HTTP to the loopback address while tests allow it.
bool safeScheme(const QUrl &url) {
    if (url.scheme() == QLatin1String("https")) return true;
    return loopbackHttp && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

} // namespace

FetchResult fetchPage(const std::string &address, const std::function<bool(const std::string &)> &accepted,
                      std::size_t maxBytes, int timeoutMs) {
    FetchResult result;
    // Strict parsing leaves a malformed address invalid instead of repairing it, so the check
    // below refuses it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Headless runs and tests reach no server but their own loopback one.
    const bool reachable = interactive() || (loopbackHttp && url.host() == QLatin1String("127.0.0.1"));
    if (!url.isValid() || !safeScheme(url) || !accepted(address) || !reachable) {
        result.status = FetchStatus::Refused;
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Under this policy a redirect is followed only after redirectAllowed is emitted, so every hop
    // passes through the redirected handler below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvel update check"));
    QNetworkReply *reply = manager.get(request);
    current = reply;
    cancelled = false;

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false, tooLarge = false, refused = false;
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &to) {
        if (safeScheme(to) && accepted(to.toString(QUrl::FullyEncoded).toStdString())) {
            Q_EMIT reply->redirectAllowed();
        } else {
            refused = true;
            reply->abort();
        }
    });
    // A declared length over the limit stops the fetch before the body is read; without the
    // header, the count in readyRead is what bounds it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        silence.start(timeoutMs);
        // Asks for one byte more than still fits, enough to prove an overrun without storing the
        // excess: with maxBytes 1000 and 990 held, it reads at most 11, and 1001 means too large.
        const QByteArray chunk = reply->read(static_cast<qint64>(maxBytes - result.bytes.size() + 1));
        result.bytes.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (result.bytes.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(timeoutMs);
    // A reply that has already finished would not emit finished again, and the loop would then
    // wait for nothing.
    if (!reply->isFinished()) loop.exec();
    silence.stop();

    if (!tooLarge && !timedOut && !refused && reply->error() == QNetworkReply::NoError) {
        // Takes what was still buffered when the reply finished, and checks the limit again
        // because this read is unbounded.
        const QByteArray rest = reply->readAll();
        result.bytes.append(rest.constData(), static_cast<std::size_t>(rest.size()));
        if (result.bytes.size() > maxBytes) tooLarge = true;
    }
    // The flags come before the reply's error because abort sets an error too: tested the other
    // way round, a time-out would be reported as Failed.
    if (tooLarge)
        result.status = FetchStatus::TooLarge;
    else if (timedOut)
        result.status = FetchStatus::TimedOut;
    else if (refused)
        result.status = FetchStatus::Refused;
    else if (cancelled || reply->error() != QNetworkReply::NoError)
        result.status = FetchStatus::Failed;
    else
        result.status = FetchStatus::Answered;
    if (result.status != FetchStatus::Answered) result.bytes.clear();
    current = nullptr;
    delete reply;
    return result;
}

void cancelFetch() {
    // The abort finishes the reply and so ends the wait in fetchPage; with no fetch under way,
    // nothing happens.
    if (current) {
        cancelled = true;
        current->abort();
    }
}

namespace inject {
void allowLoopbackHttp(bool on) {
    loopbackHttp = on;
}
} // namespace inject

} // namespace platform
