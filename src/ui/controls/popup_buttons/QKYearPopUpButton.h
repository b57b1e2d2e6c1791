#pragma once

#include "QKCoreUI/QKPopUpButton.h"

// The years from 2010 to two years ahead, the current one in bold; optionally "Any Year" and
// a separator first. Each year item carries its year in data(). The menu is built once, when
// the view is loaded; it selects nothing itself.
class QKYearPopUpButton final : public QKPopUpButton
{
    Q_OBJECT
    Q_PROPERTY(bool allowsEmptySelection READ allowsEmptySelection WRITE setAllowsEmptySelection)
    Q_PROPERTY(int selectedYear READ selectedYear)

public:
    static constexpr int FirstYear = 2010;

    explicit QKYearPopUpButton(QWidget *parent = nullptr);

    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }

    // The selected year; 0 for "Any Year" and no selection.
    int selectedYear() const;

    // Builds the menu as of today.
    void awakeFromNib();

private:
    void buildMenu(int currentYear);

    bool m_allowsEmptySelection = false;
};
