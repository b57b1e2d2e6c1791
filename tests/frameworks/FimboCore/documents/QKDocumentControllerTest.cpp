/*
 * Checks that the controller opens a folder as one document, keeps track of the open ones and
 * saves them before the application quits. Opening goes from openDocumentAtURL() through the
 * fixture's factory to readDocument() and showWindows(). TestDocument counts those calls and
 * returns whatever errors a test has put into it. The factory also keeps a guarded pointer to each
 * document it makes, which shows whether the controller has deleted it.
 */
#include "FimboCore/documents/QKDocumentController.h"
#include "FimboCore/documents/QKDocument.h"

#include "FimboTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

namespace {

class TestDocument : public QKDocument
{
public:
    int reads = 0;
    int writes = 0;
    int shows = 0;
    bool changed = false;
    // An error built without arguments means success, so a document reads and writes without
    // trouble until a test sets one of these.
    QKError readError;
    QKError writeError;

    void showWindows() override { ++shows; }
    bool hasUnsavedChanges() const override { return changed; }

protected:
    QKError readDocument() override
    {
        ++reads;
        return readError;
    }
    QKError writeDocument() override
    {
        ++writes;
        // The mark goes only after a write that worked. The quitting test relies on this to see
        // that a failed save keeps the changes pending.
        if (!writeError)
            changed = false;
        return writeError;
    }
};

class QKDocumentControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_first = makeFolder(QStringLiteral("First.fimboaccount"));
        m_second = makeFolder(QStringLiteral("Second.fimboaccount"));
        // The read error is copied when a document is made, so a test has to set m_nextReadError
        // before it opens the file. The guarded pointers kept in m_made turn null once their
        // document is deleted.
        m_controller.setDocumentClass([this]() -> QKDocument * {
            auto *document = new TestDocument();
            document->readError = m_nextReadError;
            m_made.append(document);
            return document;
        });
    }

    QString makeFolder(const QString &name)
    {
        const QString path = m_folder.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    // The cast is valid because the fixture's factory makes nothing but TestDocument. A failed
    // opening is recorded and gives a null pointer, which callers check.
    TestDocument *open(const QString &path)
    {
        const QKResult<QKDocument *> result = m_controller.openDocumentAtURL(QUrl::fromLocalFile(path));
        EXPECT_TRUE(result.ok()) << result.error().debugDescription().toStdString();
        return result.ok() ? static_cast<TestDocument *>(*result) : nullptr;
    }

    // Members are destroyed in reverse order, so the controller goes before the temporary folder
    // and its contents are deleted.
    QTemporaryDir m_folder {FimboTest::temporaryRoot() + QStringLiteral("/controller-XXXXXX")};
    QString m_first;
    QString m_second;
    QKDocumentController m_controller;
    QKError m_nextReadError;
    QList<QPointer<TestDocument>> m_made;
};

} // namespace

TEST_F(QKDocumentControllerTest, OpensOneDocumentPerFile)
{
    TestDocument *document = open(m_first);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isOpened());
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(m_first));

    // The same folder named with a trailing slash is the same document, shown again.
    EXPECT_EQ(open(m_first + QLatin1Char('/')), document);
    // The second opening found the document already there: it was shown again, which makes two,
    // but not read again.
    EXPECT_EQ(document->reads, 1);
    EXPECT_EQ(document->shows, 2);

    TestDocument *other = open(m_second);
    EXPECT_NE(other, document);
    // Documents are listed in the order they were opened, and the one opened last is current until
    // another is chosen.
    EXPECT_EQ(m_controller.documents(), (QList<QKDocument *> {document, other}));
    EXPECT_EQ(m_controller.currentDocument(), other);
    m_controller.setCurrentDocument(document);
    EXPECT_EQ(m_controller.currentDocument(), document);
    EXPECT_EQ(m_controller.documentForURL(QUrl::fromLocalFile(m_second)), other);
}

TEST_F(QKDocumentControllerTest, RefusesWhatItCannotOpen)
{
    const QKResult<QKDocument *> missing
        = m_controller.openDocumentAtURL(QUrl::fromLocalFile(m_folder.path() + QStringLiteral("/Gone.fimboaccount")));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), QKDocumentController::MissingFileError);

    // A controller without a document class. The folder it is given exists, so a missing file
    // cannot be the cause of the refusal.
    QKDocumentController bare;
    const QKResult<QKDocument *> noClass = bare.openDocumentAtURL(QUrl::fromLocalFile(m_first));
    ASSERT_FALSE(noClass.ok());
    EXPECT_EQ(noClass.error().code(), QKDocumentController::NoDocumentClassError);

    m_nextReadError = QKError(QStringLiteral("Test"), 7, QStringLiteral("Store is damaged"));
    const QKResult<QKDocument *> unreadable = m_controller.openDocumentAtURL(QUrl::fromLocalFile(m_first));
    ASSERT_FALSE(unreadable.ok());
    // The document's own error comes back as it is, not wrapped in one of the controller's.
    EXPECT_EQ(unreadable.error(), m_nextReadError);
    EXPECT_TRUE(m_controller.documents().isEmpty());
    // Only the unreadable folder got as far as making a document; the one that does not exist was
    // refused earlier. No events are run in between, so the document was deleted at once.
    ASSERT_EQ(m_made.size(), 1);
    EXPECT_TRUE(m_made.first().isNull()) << "a document that failed to read is not kept";
}

TEST_F(QKDocumentControllerTest, ClosingLetsTheDocumentGo)
{
    TestDocument *document = open(m_first);
    ASSERT_NE(document, nullptr);
    QList<QKDocument *> removed;
    QObject::connect(&m_controller, &QKDocumentController::documentRemoved, [&](QKDocument *d) { removed.append(d); });

    // Turns null when the document is deleted, which the plain pointer would not show.
    QPointer<TestDocument> watched = document;
    document->close();
    EXPECT_EQ(removed, QList<QKDocument *> {document});
    EXPECT_TRUE(m_controller.documents().isEmpty());
    EXPECT_EQ(m_controller.currentDocument(), nullptr);
    // Closing only schedules the deletion, so the document outlives its own close() call. No event
    // loop runs in this test, so the deferred deletion has to be carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());

    // Opening the file again makes a new document.
    TestDocument *again = open(m_first);
    ASSERT_NE(again, nullptr);
    // A count of 1 shows a document that starts afresh. Comparing addresses would prove little,
    // since the memory of the deleted one may be used again.
    EXPECT_EQ(again->reads, 1);
}

TEST_F(QKDocumentControllerTest, SavesChangedDocumentsAndRefusesToQuitAfterAFailedSave)
{
    TestDocument *clean = open(m_first);
    TestDocument *changed = open(m_second);
    ASSERT_TRUE(clean && changed);
    changed->changed = true;

    // Stays empty until the controller answers, so no reply at all is told apart from a refusal.
    // The answer is expected before the call returns.
    std::optional<bool> reply;
    m_controller.saveAllDocumentsAndReplyToApplicationTerminateRequest([&](bool terminate) { reply = terminate; });
    EXPECT_EQ(reply, std::optional<bool>(true));
    // A document without changes is not written, though it takes part in the same request.
    EXPECT_EQ(clean->writes, 0);
    EXPECT_EQ(changed->writes, 1);
    EXPECT_FALSE(changed->hasUnsavedChanges());

    // The first save cleared the mark, so it is set again for the failing one. The reply still
    // holds true from before and has to be overwritten with false.
    changed->changed = true;
    changed->writeError = QKError(QStringLiteral("Test"), 1, QStringLiteral("Disk full"));
    m_controller.saveAllDocumentsAndReplyToApplicationTerminateRequest([&](bool terminate) { reply = terminate; });
    EXPECT_EQ(reply, std::optional<bool>(false));
    EXPECT_TRUE(changed->hasUnsavedChanges()) << "a failed save keeps the changes marked";
}
