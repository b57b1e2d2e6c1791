#pragma once

class QKContactsImporterWindowController;

// The owner of the contacts import sheet: it ends the sheet when told either way.
class QKContactsImporterWindowControllerDelegate
{
public:
    virtual ~QKContactsImporterWindowControllerDelegate() = default;
    virtual void contactsImporterWindowControllerDidCancel(QKContactsImporterWindowController *controller) = 0;
    virtual void contactsImporterWindowControllerDidImportContacts(QKContactsImporterWindowController *controller) = 0;
};
