/*
 * Decides the interface language and installs the translators for it. The stored setting, or the
 * system's language when it is blank, is read at the first question and kept in
 * m_launchIdentifier, which then answers for the rest of the run. A new choice goes only to the
 * preferences. installTranslator needs the application object to exist and can be called again.
 */
#include "QKCore/QKLocalizationCenter.h"

#include "QKCore/QKLog.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QKLocalizationCenter &QKLocalizationCenter::shared()
{
    static QKLocalizationCenter center;
    return center;
}

// The preferences are not owned and must outlive the center.
QKLocalizationCenter::QKLocalizationCenter(QKPreferences *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences ? preferences : &QKPreferences::shared())
{ }

QKLocalizationCenter::~QKLocalizationCenter()
{
    // The shared center is a static and can be destroyed after the application object, when there
    // is nothing left to remove the translators from. They have no parent, so they are deleted
    // here in either case.
    if (QCoreApplication::instance()) {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator);
        if (m_qtTranslator)
            QCoreApplication::removeTranslator(m_qtTranslator);
    }
    delete m_translator;
    delete m_qtTranslator;
}

QStringList QKLocalizationCenter::availableLocalizationIdentifiers()
{
    return {QStringLiteral("en"), QStringLiteral("cs")};
}

QString QKLocalizationCenter::normalizedIdentifier(const QString &identifier)
{
    // Only the start is compared: " CS" and "cs_CZ" give "cs", while an empty text gives "en".
    return identifier.trimmed().startsWith(QLatin1String("cs"), Qt::CaseInsensitive) ? QStringLiteral("cs")
                                                                                     : QStringLiteral("en");
}

QString QKLocalizationCenter::systemLocalizationIdentifier()
{
    return QLocale::system().language() == QLocale::Czech ? QStringLiteral("cs") : QStringLiteral("en");
}

QString QKLocalizationCenter::nextLaunchLocalizationIdentifier() const
{
    const QString stored = m_preferences->string(QKSettings::LocalizationIdentifier);
    // Blank is tested first, because normalizedIdentifier would turn it into "en" even on a Czech
    // system.
    return stored.trimmed().isEmpty() ? systemLocalizationIdentifier() : normalizedIdentifier(stored);
}

QString QKLocalizationCenter::localizationIdentifier() const
{
    // Empty means that the language is not decided yet.
    if (m_launchIdentifier.isEmpty())
        m_launchIdentifier = nextLaunchLocalizationIdentifier();
    return m_launchIdentifier;
}

QString QKLocalizationCenter::localizationIdentifier(const QString &bundle) const
{
    Q_UNUSED(bundle)
    return localizationIdentifier();
}

void QKLocalizationCenter::setCurrentLocalizationIdentifier(const QString &identifier)
{
    // Fix this launch's language first, so that the new choice cannot change it.
    localizationIdentifier();
    // Stored in normalized form, so "de" is saved as "en".
    m_preferences->perform([&] { m_preferences->setValue(normalizedIdentifier(identifier), preferenceKey()); }, true);
}

bool QKLocalizationCenter::installTranslator()
{
    if (!QCoreApplication::instance())
        return false;
    // Translators of an earlier call go first, so that repeated calls do not stack them.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
        m_qtTranslator = nullptr;
    }
    const QString identifier = localizationIdentifier();
    if (identifier == QLatin1String("en"))
        return true;

    auto *translator = new QTranslator;
    // The member is set only after a successful load, so a failure leaves it null for the
    // destructor and the next call.
    if (!translator->load(QStringLiteral(":/translations/%1.qm").arg(identifier))) {
        QK_LOG(QStringLiteral("No translations for language %1").arg(identifier));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_translator = translator;

    // Qt's own texts (standard buttons, file dialogs) when the system has them.
    auto *qtTranslator = new QTranslator;
    // These texts are optional: without them the result is still true.
    if (qtTranslator->load(
            QStringLiteral("qtbase_%1").arg(identifier), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTranslator);
        m_qtTranslator = qtTranslator;
    } else {
        delete qtTranslator;
    }
    return true;
}
