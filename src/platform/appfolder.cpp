// Locating and seeding the per-user application folder.
#include "platform/appfolder.h"

#include "platform/qdtypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {
const char *const kDataFolder = "data";
const char *const kFallbackName = "Quorvel"; // folder name when the application has no name yet

QString withSlash(QString path) {
    if (!path.endsWith('/')) path += '/';
    return path;
}

// Copies one file unless the target exists. 1 copied, 0 kept, ioErr on failure. The copy is
// written to a temporary file in the target's folder and then given the target's name by a hard
// link, which fails rather than replace a file that appeared meanwhile; so no half file is left
// and a user's file is never overwritten, not even one made while the copy was being written.
int copyIfMissing(const QString &from, const QString &to) {
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return 0;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return ioErr;
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) return ioErr;
    QTemporaryFile out(to + QStringLiteral(".seed-XXXXXX"));
    if (!out.open()) return ioErr;
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size() || !out.flush()) return ioErr;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    const QByteArray temporary = QFile::encodeName(out.fileName());
    const QByteArray target = QFile::encodeName(to);
    if (::link(temporary.constData(), target.constData()) == 0) return 1; // the temporary name goes
    if (errno == EEXIST) return 0;
    // A file system without hard links: rename, after one more look.
    if (QFileInfo::exists(to)) return 0;
    if (::rename(temporary.constData(), target.constData()) != 0) return ioErr;
    out.setAutoRemove(false); // its name is the target's now
    return 1;
}
} // namespace

std::string applicationFolder() {
    const QString overridden = qEnvironmentVariable(kAppFolderVariable);
    if (!overridden.isEmpty()) return withSlash(QDir(overridden).absolutePath()).toStdString();
    QString folder;
    if (!QCoreApplication::applicationName().isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + kFallbackName;
    return withSlash(QDir(folder).absolutePath()).toStdString();
}

int seedFolder(const std::string &sourceRoot, const std::string &targetFolder) {
    const QString source = withSlash(QString::fromStdString(sourceRoot));
    const QString target = withSlash(QString::fromStdString(targetFolder));
    if (!QDir().mkpath(target)) return ioErr;
    int copied = 0;
    const QString prefsFrom = source + kPreferencesFileName;
    if (QFileInfo::exists(prefsFrom)) {
        const int r = copyIfMissing(prefsFrom, target + kPreferencesFileName);
        if (r < 0) return r;
        copied += r;
    }
    const QString dataFrom = source + kDataFolder;
    if (QFileInfo(dataFrom).isDir()) {
        QDirIterator it(dataFrom, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString relative = QDir(dataFrom).relativeFilePath(from);
            // Hidden files (placeholders that keep empty folders in the repository) stay out.
            if (relative.startsWith('.') || relative.contains("/.")) continue;
            const int r = copyIfMissing(from, target + kDataFolder + '/' + relative);
            if (r < 0) return r;
            copied += r;
        }
    }
    return copied;
}

bool readShippedFile(const std::string &relative, std::string &bytes) {
    bytes.clear();
    const QString path = QString::fromStdString(relative);
    if (path.isEmpty() || path.startsWith('/') || path.split('/').contains(QStringLiteral("..")))
        return false;
    QFile in(QString::fromLatin1(kResourceRoot) + path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray content = in.readAll();
    bytes.assign(content.constData(), static_cast<std::size_t>(content.size()));
    return true;
}

int seedApplicationFolder() {
    return seedFolder(kResourceRoot, applicationFolder());
}

} // namespace platform
