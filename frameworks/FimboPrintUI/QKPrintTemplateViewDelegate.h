#pragma once

class QKPrintElement;
class QKPrintTemplateView;

// Told when the element selection of a template view changes.
class QKPrintTemplateViewDelegate
{
public:
    virtual ~QKPrintTemplateViewDelegate() = default;
    // `element` is null when nothing is selected.
    virtual void printTemplateViewDidSelectElement(QKPrintTemplateView *view, QKPrintElement *element) = 0;
};
