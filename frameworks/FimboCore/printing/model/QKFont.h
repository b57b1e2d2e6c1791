#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QFont>
#include <QString>

class QKAccount;
class QKEntityDescription;

// The font of a template element, owned by the element: family, size in points, weight (Qt's
// 1-1000 scale, 400 normal, 700 bold) and slant. The platform font is derived from these, and
// setting one stores them, so the change is saved and undone like any other.
class QKFont : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY familyChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY italicChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged STORED false)

public:
    static constexpr qreal DefaultPointSize = 10;

    explicit QKFont(QKManagedObjectContext *context);
    explicit QKFont(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString family() const { return m_family; }
    void setFamily(const QString &family);
    // Points, to a hundredth; a size that is not positive is not taken.
    qreal pointSize() const { return m_pointSize.toDouble(); }
    void setPointSize(qreal pointSize);
    int weight() const { return m_weight; }
    // Kept within 1-1000.
    void setWeight(int weight);
    bool italic() const { return m_italic; }
    void setItalic(bool italic) { setAttribute(m_italic, italic, "italic"); }

    // The platform font these describe.
    QFont font() const;
    // Takes family, size, weight and slant of `font` (a font sized in pixels keeps the size).
    void setFont(const QFont &font);
    void setValues(const QString &family, qreal pointSize, int weight, bool italic);

    // Same family, size, weight and slant.
    bool describesSameFontAs(const QKFont &other) const;

signals:
    void familyChanged();
    void pointSizeChanged();
    void weightChanged();
    void italicChanged();
    void fontChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_family;
    QKDecimal m_pointSize = QKDecimal(10);
    qint16 m_weight = 400;
    bool m_italic = false;
};
