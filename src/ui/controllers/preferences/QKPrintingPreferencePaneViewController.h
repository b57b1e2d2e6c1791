#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

class QLabel;

// The company logo and the signature printed on documents, kept in the account as the bytes of
// their image files.
class QKPrintingPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    // Larger files are refused: the account carries the bytes into every save and upload.
    static constexpr qint64 MaximumImageFileSize = 2 * 1024 * 1024;
    // Asks the user for a file; an empty URL when cancelled.
    using FileChooser = std::function<QUrl(QWidget *parent)>;

    explicit QKPrintingPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

    // The open panel by default; tests choose their own files.
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    // Bytes of an image file that the program can show, within the size limit; otherwise none,
    // and `message` says why.
    static std::optional<QByteArray> readImageFile(const QUrl &url, QString *message);

public slots:
    void selectLogoImage(QObject *sender = nullptr);
    void selectSignatureImage(QObject *sender = nullptr);
    void clearLogoImage(QObject *sender = nullptr);
    void clearSignatureImage(QObject *sender = nullptr);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    // The chosen image's bytes; none when cancelled or refused (the refusal was shown).
    std::optional<QByteArray> _selectPicture();
    void showPreviews();
    void connectPreferences();

    FileChooser m_fileChooser;
    QLabel *m_logoPreview = nullptr;
    QLabel *m_signaturePreview = nullptr;
    QList<QMetaObject::Connection> m_preferencesConnections;
};
