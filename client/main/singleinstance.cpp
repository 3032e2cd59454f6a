/*
 * Keeps one running copy per user. The constructor names a lock file and a local socket after the
 * key plus the user id; whoever gets the lock listens on that socket, and ActivateOther in a later
 * copy connects there so the first copy emits Activate. The lock is given up in the destructor.
 */
#include "client/main/singleinstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

TSingleInstance::TSingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    // Appending the user id gives each user on a machine a lock and socket of their own.
    name_ = QStringLiteral("%1-%2").arg(key).arg(getuid());
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0);  // a lock whose process is gone is taken over
    first_ = lock_->tryLock(0);
    if (!first_) return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name_);  // we hold the lock: any old socket is stale
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection and emits Activate once for each.
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            Q_EMIT Activate();
        }
    });
}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();
    if (first_) lock_->unlock();
}

bool TSingleInstance::ActivateOther() {
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(2000)) return false;
    s.write("activate\n");
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}
