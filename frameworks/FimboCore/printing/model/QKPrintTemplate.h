#pragma once

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QKAccount;
class QKEntityDescription;
class QKFont;
class QKPrintElement;
class QKPrintPreferences;

Q_MOC_INCLUDE("FimboCore/printing/model/QKPrintElement.h")
Q_MOC_INCLUDE("FimboCore/printing/model/QKPrintPreferences.h")

// A print template of the account: its elements in drawing order (the first at the back), for
// one template type. The print preferences list the account's templates; the built-in ones
// live outside the account (QKPrintPreferences::builtInTemplateOfType).
//
// Dictionary form (dictionaryRepresentation, loadFromDictionary, the built-in registry):
// "itemID", "name", "templateType", "isDefault", and "elements", a list of element
// dictionaries, each naming its class under "entity" ("QKTextElement") beside its attributes
// (geometry as decimal text in points) and its fonts as nested dictionaries ("font":
// {"family", "pointSize", "weight", "italic"}); image bytes are data.
class QKPrintTemplate : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int templateType READ templateTypeNumber WRITE setTemplateTypeNumber NOTIFY templateTypeChanged)
    Q_PROPERTY(bool isDefault READ isDefault WRITE setIsDefault NOTIFY isDefaultChanged)
    Q_PROPERTY(QList<QKPrintElement *> elements READ elements NOTIFY elementsChanged)
    Q_PROPERTY(QKPrintPreferences *printPreferences READ printPreferences NOTIFY printPreferencesChanged)

public:
    static const QString ErrorDomain; // "QKPrintTemplateErrorDomain"
    enum ErrorCode {
        UnknownElementClassError = 1, // an element names a class that is not an element kind
        InvalidElementError = 2, // an element's entry is not a dictionary
        InvalidValueError = 3, // a value of the template or an element cannot be read
    };

    explicit QKPrintTemplate(QKManagedObjectContext *context);
    explicit QKPrintTemplate(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString itemID() const override { return m_itemID; }
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString title() const override { return m_name; }
    QString subtitle() const override;
    // A duplicate is not the default of its type: only one template of a type is.
    QKObject *copy(bool forDuplication = false) const override;

    QString name() const { return m_name; }
    void setName(const QString &name) { setAttribute(m_name, name, "name"); }
    // A stored number that names no type reads as an invoice template.
    QKPrintTemplateType templateType() const;
    void setTemplateType(QKPrintTemplateType type) { setAttribute(m_templateType, qint16(type), "templateType"); }
    int templateTypeNumber() const { return m_templateType; }
    // Numbers that name no type are not taken.
    void setTemplateTypeNumber(int number);
    // Set by QKPrintPreferences::makeDefault; cleared, the built-in default of the type applies.
    bool isDefault() const { return m_isDefault; }
    void setIsDefault(bool isDefault) { setAttribute(m_isDefault, isDefault, "isDefault"); }

    const QList<QKPrintElement *> &elements() const { return m_elements; }
    // At `index` (-1 appends, in front of everything).
    void addElement(QKPrintElement *element, int index = -1);
    // Removes and deletes the element.
    void removeElement(QKPrintElement *element);
    void removeAllElements();
    // Z-order changes: the element moves to `index` of the list.
    void moveElement(QKPrintElement *element, int index);
    // The fonts of every element, element by element (duplicates kept).
    QList<QKFont *> fonts() const;

    QKPrintPreferences *printPreferences() const { return m_printPreferences; }

    // Whether this is one of the built-in layouts (QKPrintPreferences::builtInTemplateOfType)
    // rather than a template of the account. Not stored and not copied: the account's own copy
    // of a built-in layout is the account's template.
    bool isBuiltIn() const { return m_isBuiltIn; }
    void markBuiltIn() { m_isBuiltIn = true; }

    // Replaces the template's name (when the dictionary has one), type (when it names one) and
    // all its elements by those of `dictionary`; the default flag stays. What cannot be read is
    // left out and reported, one error per fault, naming where it is ("elements[3].width: ..."):
    // an element of an unknown class or that is no dictionary is skipped, a damaged value of an
    // element keeps the element's default for it. An empty answer means all of it was read.
    [[nodiscard]] QList<QKError> loadFromDictionary(const QVariantMap &dictionary);

    // The dictionary of the built-in template of `type` in `style` laid out for `paperSize`.
    // The built-in layouts are registered by the module that provides them
    // (registerDefaultTemplateProvider); until one is, the answer is an empty template of the
    // type, named after the style.
    static QVariantMap dictionaryRepresentationOfDefaultPrintTemplateOfType(
        QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paperSize);
    using DefaultTemplateProvider = QVariantMap (*)(QKPrintTemplateType, QKBuiltInTemplateStyle, QKPaperSizeType);
    // The provider answers with an empty map for a combination it has no layout for.
    static void registerDefaultTemplateProvider(DefaultTemplateProvider provider);

signals:
    void nameChanged();
    void templateTypeChanged();
    void isDefaultChanged();
    void elementsChanged();
    void printPreferencesChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_itemID;
    QString m_name;
    qint16 m_templateType = 0;
    bool m_isDefault = false;
    QList<QKPrintElement *> m_elements;
    QKPrintPreferences *m_printPreferences = nullptr;
    bool m_isBuiltIn = false;
};
