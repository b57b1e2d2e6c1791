#pragma once

#include "FimboCore/dropbox/QKDropboxClient.h"
#include "QKCore/QKApplicationSyncManager.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QTimer;

// Keeps the local mirror ("DropBox.sync/Contents" in the application's data folder) in step
// with the app's Dropbox folder: every 90 seconds a pass lists the whole remote tree, one
// request per folder and page, downloads each file whose server date is later than the one
// recorded at its last transfer, and retries the uploads that failed. Local changes reported
// through the base's hooks go up at once. The dates and the failed uploads live in the setup
// property list beside the mirror. Nothing is merged or deleted: the newer copy wins.
//
// Names from the server never leave the mirror: empty, ".", "..", "/" or NUL in a name, and a
// path through a symbolic link, are refused and logged. A download goes to a temporary file
// that replaces the local copy by one rename, and transfers of one path never overlap.
class QKDropboxSyncManager : public QKApplicationSyncManager
{
    Q_OBJECT

public:
    struct Options
    {
        // The folder that holds "DropBox.sync"; the application's data folder when empty.
        QString supportFolder;
        int pageWaitMs = 500;
        int intervalMs = 90000;
    };

    // The client is not owned and must outlive the engine.
    QKDropboxSyncManager(const QString &name, QKDropboxClient *client, QKApplicationSyncManagerDelegate *delegate,
        const Options &options);
    QKDropboxSyncManager(const QString &name, QKDropboxClient *client, QKApplicationSyncManagerDelegate *delegate);
    ~QKDropboxSyncManager() override;

    QKDropboxClient *client() const { return m_client; }
    QString setupFilePath() const { return m_setupPath; }

    bool isDownloadingData() const override;
    void scanForNewDocuments() override;
    QKError createDirectory(const QUrl &url) override;
    void didUpdateFile(const QUrl &url) override;
    QKError startDownloading(const QUrl &url) override;

    // For tests and the benchmark: what the engine knows.
    int syncCounter() const;
    QHash<QString, QDateTime> modificationDates() const;
    QList<QUrl> failedFileUploads() const;
    // Runs a timer tick now.
    void syncNow() { syncFilesTimerHandler(); }

    // A download or upload has not answered yet.
    bool hasTransfersInFlight() const;

signals:
    // A pass ended: every listing and download it caused has completed.
    void syncPassFinished();
    // The last download or upload in flight answered (on the client's thread).
    void transfersFinished();

private:
    void createFolder(const QUrl &url);
    void downloadFile(const QString &path);
    void handleListingResult(
        const QString &path, std::optional<QKDropboxClient::ListFolderResult> result, const QKError &error);
    void save();
    void syncFilesTimerHandler();
    void syncFiles(const QString &path);
    void uploadFile(const QUrl &url);
    // The mirror path of a file that may go up; empty when it may not (logged where refused).
    QString uploadablePath(const QUrl &url) const;
    // Sends a file whose path this engine has already claimed as a transfer.
    void sendUpload(const QUrl &url, const QString &path);

    void listFolder(const QString &path);
    void increment();
    void decrement();
    void readSetup();
    static bool isAcceptableName(const QString &name);
    void pause() const;
    void endTransfer(const QString &path);

    QKDropboxClient *m_client;
    Options m_options;
    QString m_setupPath;
    QString m_root;
    QString m_snapshotFolder; // copies of stores being uploaded, beside the mirror
    QTimer *m_syncTimer = nullptr;

    mutable QMutex m_mutex;
    int m_syncCounter = 0;
    QHash<QString, QDateTime> m_modificationDates;
    QList<QUrl> m_failedFileUploads;
    QSet<QString> m_transfers; // remote paths being downloaded or uploaded
    QHash<QString, QUrl> m_uploadAgain; // changed while their transfer ran
    QMutex m_saveMutex;

    // Completions hold it for reading while they use the engine; the destructor takes it for
    // writing and marks the engine gone, so a late answer finds no engine.
    struct Life;
    std::shared_ptr<Life> m_life;
    template <typename Work> auto guarded(Work work);
};
