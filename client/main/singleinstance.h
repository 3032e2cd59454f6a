// One quenrix per user session: the first start holds a lock named
// "MEMFILE_THISAPP" and listens for later starts; a later start asks the
// first to come to the front and ends without a window.
//
//   TSingleInstance instance;
//   if (!instance.IsFirst()) { instance.ActivateOther(); return 0; }
//   QObject::connect(&instance, &TSingleInstance::Activate, ...);
#pragma once

#include <QObject>
#include <memory>

class QLocalServer;
class QLockFile;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& key = QStringLiteral("MEMFILE_THISAPP"),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;
    bool IsFirst() const { return first_; }
    // Asks the running instance to come forward; false when it cannot be reached.
    bool ActivateOther();

Q_SIGNALS:
    void Activate();

private:
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool first_ = false;
};
