#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <optional>

class QKRawValuePopUpButton;
class QLabel;

// The company logo and the signature printed on documents, kept in the account as the bytes of
// their image files, and the paper and built-in style documents print with.
class QKPrintingPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController,
                                               public QKEntityPopUpButtonOwner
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
    QKAccount *account() const override { return QKAccountBoundPreferencePaneViewController::account(); }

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
    // Lists the pop-ups' choices for the account and shows its stored ones; empty without one.
    void reloadPopUps();

    FileChooser m_fileChooser;
    QLabel *m_logoPreview = nullptr;
    QLabel *m_signaturePreview = nullptr;
    QKRawValuePopUpButton *m_paperSizePopUp = nullptr;
    QKRawValuePopUpButton *m_templateStylePopUp = nullptr;
    QList<QMetaObject::Connection> m_preferencesConnections;
};
