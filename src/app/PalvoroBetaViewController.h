#pragma once

#include "QKCoreUI/QKViewController.h"

#include <QUrl>

// The release information shown once, at the first launch of this version.
class PalvoroBetaViewController : public QKViewController
{
    Q_OBJECT

public:
    explicit PalvoroBetaViewController(QObject *parent = nullptr);
    ~PalvoroBetaViewController() override;

    // The release announcement's address (setting "QKReleaseInformationURL").
    static QUrl releaseInformationURL();

public slots:
    void done(QObject *sender = nullptr);
    void moreInformation(QObject *sender = nullptr);

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
};
