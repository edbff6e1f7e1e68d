// The update check against a loopback server (current, newer, no marker, an ill-formed or empty
// answer, an oversized one, a redirect off the maker's hosts, silence), the addresses it refuses,
// its window, and the web site opened only after the same address check.
#include "shell/update.h"

#include "../elementi/model_fixture.h"
#include "platform/browser.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "shell/appinfo.h"
#include "support/numeric.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A server on 127.0.0.1 that answers one request with a canned reply, or holds the connection
// without a word until it is stopped.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string reply, bool silent = false)
        : reply_(std::move(reply)), silent_(silent) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        const int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listen_, 4) != 0)
            return;
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    std::string url(const std::string &path = "/version.html") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    // Waits up to 50 ms for fd; false when the server is stopping.
    bool ready(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 50) > 0) return true;
        return false;
    }
    void serve() {
        if (!ready(listen_)) return;
        const int c = ::accept(listen_, nullptr, nullptr);
        if (c < 0) return;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && ready(c)) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        if (silent_) {
            while (!stop_)
                ::usleep(20000);
        } else {
            std::size_t sent = 0;
            while (sent < reply_.size()) {
                const ssize_t n = ::send(c, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    std::string reply_;
    bool silent_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string Ok(const std::string &body, bool length = true) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
    if (length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

const uint32_t kOurs = Vers2UInt32(2, 1, 0, 29);

// Longer than any machine takes to answer from its own loopback server.
constexpr int kAnswerAwaited = 120000;

class UpdateTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::inject::recordBrowser(true);
        Update_AllowLoopbackForTest(true);
        // The test's server answers whenever its thread gets to it, however busy the machine.
        Update_SetSilenceForTest(kAnswerAwaited);
    }
    void TearDown() override {
        Update_SetSilenceForTest(0);
        Update_AllowLoopbackForTest(false);
        platform::inject::recordBrowser(false);
        platform::inject::reset();
        ModelTest::TearDown();
    }
};

TEST_F(UpdateTest, TheAnswerDecidesOnlyWithAWellFormedVersion) {
    const std::string padding(400, 'x');
    const struct {
        const char *name;
        std::string reply;
        int32_t outcome;
        uint32_t found;
    } cases[] = {
        {"the same version", Ok("<html><!--actual_version 2.1.0.29 --></html>"), kUpdateCurrent, kOurs},
        {"a newer one, marker in capitals", Ok("<!--ACTUAL_VERSION 2.1.0.30 -->"), kUpdateNewer,
         Vers2UInt32(2, 1, 0, 30)},
        {"an older one", Ok("<!--actual_version 1.9.9.9-->"), kUpdateCurrent, Vers2UInt32(1, 9, 9, 9)},
        {"the marker far into the page", Ok(padding + "<!--actual_version 3.0.0.0 -->"), kUpdateNewer,
         Vers2UInt32(3, 0, 0, 0)},
        {"no marker", Ok("<html>maintenance</html>"), kUpdateNoAnswer, 0},
        {"an empty answer", Ok(""), kUpdateNoAnswer, 0},
        {"three numbers", Ok("<!--actual_version 2.1.0 -->"), kUpdateNoAnswer, 0},
        {"a letter", Ok("<!--actual_version 2.1.x.30 -->"), kUpdateNoAnswer, 0},
        {"a part too large", Ok("<!--actual_version 2.1.0.9999999999999 -->"), kUpdateNoAnswer, 0},
        {"a part of 255", Ok("<!--actual_version 2.1.0.255 -->"), kUpdateNoAnswer, 0},
        {"a part of four digits", Ok("<!--actual_version 2.1.0.0030 -->"), kUpdateNoAnswer, 0},
        {"a fifth part", Ok("<!--actual_version 2.1.0.30.1 -->"), kUpdateNoAnswer, 0},
        {"a server error",
         "HTTP/1.1 500 Oops\r\nContent-Length: 31\r\nConnection: close\r\n\r\n<!--actual_version 9.9.9.9--> "
         " ",
         kUpdateNoAnswer, 0},
        {"an oversized page", Ok(std::string(kUpdateMaxBytes + 1, 'a')), kUpdateNoAnswer, 0},
        {"an oversized page without its length", Ok(std::string(3 * kUpdateMaxBytes, 'a'), false),
         kUpdateNoAnswer, 0},
        {"a redirect off the maker's hosts",
         "HTTP/1.1 302 Found\r\nLocation: http://evil.example/version.html\r\nContent-Length: 0\r\n\r\n",
         kUpdateNoAnswer, 0},
    };
    for (const auto &c : cases) {
        LoopbackServer server(c.reply);
        EXPECT_EQ(UpdateCheck(server.url(), kOurs), c.outcome) << c.name;
        EXPECT_EQ(tVERS, c.found) << c.name;
    }
}

TEST_F(UpdateTest, SilenceEndsTheCheckAfterTheTimeOut) {
    LoopbackServer server("", true);
    // A server that never answers is given up after the time-out, whatever it is.
    Update_SetSilenceForTest(200);
    EXPECT_EQ(UpdateCheck(server.url(), kOurs), kUpdateTimedOut);
}

TEST_F(UpdateTest, OnlyHttpsToTheMakersHostsIsAccepted) {
    Update_AllowLoopbackForTest(false);
    const struct {
        const char *text;
        bool allowed;
        const char *url;
    } cases[] = {
        {"www.quorvel.org/version.html", true, "https://www.quorvel.org/version.html"},
        {"  https://QUORVEL.org/v.html ", true, "https://QUORVEL.org/v.html"},
        {"https://www.quorvel.org:443/v", true, "https://www.quorvel.org:443/v"},
        {"http://www.quorvel.org/version.html", false, ""},
        {"ftp://www.quorvel.org/version.html", false, ""},
        {"https://evil.example/version.html", false, ""},
        {"https://www.quorvel.org.evil.example/", false, ""},
        {"https://www.quorvel.org@evil.example/", false, ""},
        {"https://user:pw@www.quorvel.org/", false, ""},
        {"https://www.quorvel.org:x/", false, ""},
        {"https://www.quorvel.org/a b", false, ""},
        {"https://www.quorvel.org/a\x7f", false, ""},
        {"https://www.quorvel.org/caf\xc3\xa9", false, ""},
        {"https://a.b", false, ""},
        {"", false, ""},
        {"http://127.0.0.1:8080/version.html", false, ""},
    };
    for (const auto &c : cases) {
        std::string url;
        EXPECT_EQ(UpdateAddressAllowed(c.text, &url), c.allowed) << c.text;
        if (c.allowed) {
            EXPECT_EQ(url, c.url) << c.text;
        }
    }
}

TEST_F(UpdateTest, TheWindowShowsTheOutcomeAndOpensTheSite) {
    LoopbackServer server(Ok("<!--actual_version 99.0.0.0 -->"));
    std::strcpy(URLsite, "https://www.quorvel.org/download");
    bool enabled = false;
    std::string text;
    platform::inject::look("url", [&](platform::WindowRef w) {
        enabled = platform::controlEnabled(w, platform::controlID("durl", 1));
        text = platform::controlText(w, platform::controlID("durl", 3));
    });
    platform::inject::press("url", platform::controlID("durl", 1));
    char address[256];
    std::strcpy(address, server.url().c_str());
    const uint8_t version[4] = {2, 1, 0, 29};
    EXPECT_EQ(URLcheck(address, version), 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(text, platform::localizedString("UpdateNewer"));
    EXPECT_EQ(platform::inject::browsedUrls(), std::vector<std::string>{"https://www.quorvel.org/download"});
    EXPECT_EQ(platform::inject::pending(), 0);
}

TEST_F(UpdateTest, ARefusedAddressOpensNoWindowAndAForeignSiteIsNotOpened) {
    char address[256] = "https://evil.example/version.html";
    platform::inject::closeBox("url");
    const uint8_t version[4] = {2, 1, 0, 29};
    EXPECT_EQ(URLcheck(address, version), 0);
    EXPECT_TRUE(platform::inject::hasStepsFor("url"));
    std::strcpy(URLsite, "http://www.quorvel.org/");
    EXPECT_FALSE(UpdateOpenSite());
    std::strcpy(URLsite, "javascript:alert(1)");
    EXPECT_FALSE(UpdateOpenSite());
    EXPECT_TRUE(platform::inject::browsedUrls().empty());
}

// The loopback switch is off when the program starts: a fresh program refuses the loopback address
// for the check and for the web site alike. Every other test of the check turns the switch on or
// off itself, so its start value is seen only in a process where none has run: the death test runs
// this test alone in a fresh start of the test program, without a fixture that touches the switch.
TEST(UpdateAtStart, TheLoopbackAddressIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::inject::recordBrowser(true); // an address let through opens no browser
            std::string accepted;
            for (const char *address : {"http://127.0.0.1:8080/version.html",
                                        "https://127.0.0.1/version.html", "127.0.0.1/version.html"}) {
                std::string url;
                if (UpdateAddressAllowed(address, &url)) accepted += std::string(" check: ") + address;
            }
            std::strcpy(URLsite, "http://127.0.0.1:8080/");
            if (UpdateOpenSite()) accepted += std::string(" site: ") + URLsite;
            if (!accepted.empty()) std::fprintf(stderr, "accepted at start:%s\n", accepted.c_str());
            std::fflush(stderr);
            std::_Exit(accepted.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
