// The upkeep windows: the recover window and the recovery-list window on
// their own (what each button does to the list and to "Recover.txt"), then
// the desktop's actions through the hub against the suite's test host:
// backup and restore behind the support password, rebuild, the recovery
// windows reaching the host, and the overnight run in its window.
#include "app/clock.h"
#include "app/support_code.h"
#include "gui/app/desktop_fixture.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/upkeep/backup_progress_window.h"
#include "gui/upkeep/daily_maintenance_window.h"
#include "gui/upkeep/frm_recover.h"
#include "gui/upkeep/frm_recovery_list.h"
#include "gui/upkeep/upkeep_module.h"
#include "upkeep/overnight_run.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace raz;

namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList rows(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, 0)->text() + QLatin1Char('=') + grid->item(r, 1)->text();
    return out;
}

class RecoverWindowTest : public test::ShellFixture {
protected:
    QString folder() { return root.file(QStringLiteral("company/")); }
    QString recoverFile() { return folder() + TRecoveryList::FileName; }
};

TEST_F(RecoverWindowTest, EachButtonKeepsTheRecoveryListInStep)
{
    root.write("company/Recover.txt", "OLD1\n");
    int transmits = 0;
    // The host answers: the first number comes back, the second is refused.
    TfrmRecover w(folder(), {QStringLiteral(" HND1 "), QString(), QStringLiteral("HND2")}, [&](TRecoveryList& list) {
        ++transmits;
        EXPECT_EQ(list.controls(), (QStringList{QStringLiteral("HND1"), QStringLiteral("HND2"), QStringLiteral("NEW1")}));
        list.setStatus(QStringLiteral("HND1"), TRecoveryList::Successful);
        list.setStatus(QStringLiteral("HND2"), TRecoveryList::failedStatus(QStringLiteral("NOT FOUND;;ON HOST")));
        list.setStatus(QStringLiteral("NEW1"), TRecoveryList::Skipped);
        return true;
    });
    // Opening: the file's numbers and the handed-over ones (trimmed, empty ones ignored), all "Unsent".
    EXPECT_EQ(rows(w.grid()), (QStringList{QStringLiteral("OLD1=Unsent"), QStringLiteral("HND1=Unsent"),
                                          QStringLiteral("HND2=Unsent")}));
    EXPECT_EQ(fileText(recoverFile()), QStringLiteral("OLD1\nHND1\nHND2\n"));
    EXPECT_FALSE(w.button(QStringLiteral("btnDelete"))->isEnabled()) << "nothing selected yet";

    // New adds the number typed (upper case) to the window and the file.
    w.setAskControl([](QWidget*) { return QStringLiteral("new1"); });
    QTest::mouseClick(w.button(QStringLiteral("btnNew")), Qt::LeftButton);
    EXPECT_EQ(rows(w.grid()).last(), QStringLiteral("NEW1=Unsent"));
    EXPECT_TRUE(fileText(recoverFile()).endsWith(QLatin1String("NEW1\n")));

    // Delete asks first; No keeps the row, Yes takes it off the file at once.
    w.grid()->selectRow(0);
    ASSERT_TRUE(w.button(QStringLiteral("btnDelete"))->isEnabled());
    prompt.answer(TfrmRecover::DeleteQuestion, Prompt::No);
    QTest::mouseClick(w.button(QStringLiteral("btnDelete")), Qt::LeftButton);
    EXPECT_EQ(w.grid()->rowCount(), 4);
    prompt.forgetAnswers();
    prompt.answer(TfrmRecover::DeleteQuestion, Prompt::Yes);
    QTest::mouseClick(w.button(QStringLiteral("btnDelete")), Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(TfrmRecover::DeleteQuestion));
    EXPECT_EQ(fileText(recoverFile()), QStringLiteral("HND1\nHND2\nNEW1\n"));

    // Transmit shows every number's new status.
    QTest::mouseClick(w.button(QStringLiteral("btnTransmit")), Qt::LeftButton);
    EXPECT_EQ(transmits, 1);
    EXPECT_EQ(rows(w.grid()), (QStringList{QStringLiteral("HND1=Successful!"), QStringLiteral("HND2=Failed! NOT FOUND ON HOST"),
                                          QStringLiteral("NEW1=Skip for duplicated record")}));

    // Closing drops every number processed here, whatever the result: none is left.
    QTest::mouseClick(w.button(QStringLiteral("btnExit")), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(recoverFile()));
}

TEST_F(RecoverWindowTest, AnUnreachableHostLeavesEveryNumberOnTheList)
{
    QDir().mkpath(folder());
    TfrmRecover w(folder(), {QStringLiteral("A1"), QStringLiteral("A2")}, [](TRecoveryList&) { return false; });
    QTest::mouseClick(w.button(QStringLiteral("btnTransmit")), Qt::LeftButton);
    EXPECT_EQ(rows(w.grid()), (QStringList{QStringLiteral("A1=Unsent"), QStringLiteral("A2=Unsent")}));
    w.reject();
    EXPECT_EQ(fileText(recoverFile()), QStringLiteral("A1\nA2\n"));
}

TEST_F(RecoverWindowTest, TheRecoveryListAsksTheHostAndHandsOverTheChosenNumbers)
{
    QString askedKind;
    QDate askedFrom, askedTo;
    QStringList answer;
    TfrmRecoveryList w([&](const QString& kind, const QDate& from, const QDate& to, QStringList& found) {
        askedKind = kind;
        askedFrom = from;
        askedTo = to;
        found = answer;
        return true;
    });
    // Defaults: yesterday to today, all kinds.
    EXPECT_EQ(w.fromBox()->date(), Clock::today().addDays(-1));
    EXPECT_EQ(w.toBox()->date(), Clock::today());
    EXPECT_EQ(w.kind(), QStringLiteral("G"));

    auto* transmit = w.findChild<QPushButton*>(QStringLiteral("btnTransmit"));
    auto* recover = w.findChild<QPushButton*>(QStringLiteral("btnRecover"));
    QTest::mouseClick(transmit, Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(QStringLiteral("No transaction found.")));
    QTest::mouseClick(recover, Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(QStringLiteral("No items selected")));
    EXPECT_FALSE(w.isHidden() && w.result() == QDialog::Accepted);

    // Registrations only, a list of three; the second and third are chosen.
    w.typeButton(0)->setChecked(true);
    answer = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
    QTest::mouseClick(transmit, Qt::LeftButton);
    EXPECT_EQ(askedKind, QStringLiteral("R"));
    EXPECT_EQ(askedFrom, Clock::today().addDays(-1));
    ASSERT_EQ(w.list()->count(), 3);
    w.list()->clearSelection();
    w.list()->item(2)->setSelected(true);
    w.list()->item(1)->setSelected(true);
    QTest::mouseClick(recover, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.chosen(), (QStringList{QStringLiteral("R2"), QStringLiteral("R3")}));
}

// ---- The desktop's actions against the test host ----

class UpkeepActions : public test::DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        ASSERT_TRUE(signOn());
        session->window().show();
    }
    TUpkeepModule& upkeep() { return session->upkeep(); }
    // Answers the "Password Entry" dialog with today's support code.
    void answerSupportPassword()
    {
        onNextModal([](QWidget* dialog) {
            const QString code = supportCode(TSupportPassword::projectKey().toUtf8(), Clock::today(), QStringLiteral("CLERK1"));
            QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("edtPassword")), code);
            QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("btnOK")), Qt::LeftButton);
        });
    }
};

TEST_F(UpkeepActions, BackupAndRestoreThroughTheMainWindowsActions)
{
    const QString companyPath = company().CompanyPath();
    {
        QFile list(companyPath + QStringLiteral("Recover.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("KEEP1\n");
    }
    QString caption, folder;
    const QString archive = root.file(QStringLiteral("day.zip"));

    // Cancelled: nothing written.
    upkeep().setFileChooser([](QWidget*, bool, const QString&, const QString&) { return QString(); });
    session->hub().execute(QStringLiteral("actShowBackup"));
    EXPECT_FALSE(QFileInfo::exists(archive));

    upkeep().setFileChooser([&](QWidget*, bool, const QString& c, const QString& f) {
        caption = c;
        folder = f;
        return archive;
    });
    session->hub().execute(QStringLiteral("actShowBackup"));
    EXPECT_EQ(caption, TUpkeepModule::BackupCaption);
    EXPECT_EQ(folder, companyPath + QStringLiteral("Backup/"));
    ASSERT_TRUE(QFileInfo::exists(archive)) << prompt.texts().join('\n').toStdString();
    EXPECT_TRUE(fileText(app().LogsPath() + QStringLiteral("Backup.log")).contains(QStringLiteral("Backup Completed Successfully")));

    // The list file goes; the restore (support password first) puts it back.
    QFile::remove(companyPath + QStringLiteral("Recover.txt"));
    answerSupportPassword();
    session->hub().execute(QStringLiteral("actShowRestore"));
    EXPECT_EQ(caption, TUpkeepModule::RestoreCaption);
    EXPECT_EQ(fileText(companyPath + QStringLiteral("Recover.txt")), QStringLiteral("KEEP1\n"))
        << prompt.texts().join('\n').toStdString();
    EXPECT_TRUE(fileText(app().LogsPath() + QStringLiteral("Restore.log")).contains(QStringLiteral("Restore Completed Successfully")));

    // A wrong support password and Cancel: no archive is even asked for.
    caption.clear();
    onNextModal([](QWidget* dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("edtPassword")), QStringLiteral("x"));
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("btnOK")), Qt::LeftButton);
        onNextModal([](QWidget* again) { QMetaObject::invokeMethod(again, "reject"); });
    });
    session->hub().execute(QStringLiteral("actShowRestore"));
    EXPECT_TRUE(prompt.saw(TSupportPassword::invalidText()));
    EXPECT_TRUE(caption.isEmpty());
}

TEST_F(UpkeepActions, TheFirstSignOnFetchesTheDataFilesOnce)
{
    const QString log = fileText(app().LogsPath() + QStringLiteral("OvrNight.Log"));
    EXPECT_TRUE(log.contains(QStringLiteral("Installed new ZURCustomers table"))) << log.toStdString();
    EXPECT_EQ(app().LoginValue(), QStringLiteral("1"));
}

TEST_F(UpkeepActions, RebuildSaysHowItWent)
{
    session->hub().execute(QStringLiteral("actRebuildAll"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Rebuild Successful"))) << prompt.texts().join('\n').toStdString();
}

TEST_F(UpkeepActions, TheRecoveryWindowsReachTheHost)
{
    // The host holds nothing for the demo company yet.
    TfrmRecoveryList list(upkeep().recoveryRequest());
    QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("btnTransmit")), Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(QStringLiteral("No transaction found."))) << prompt.texts().join('\n').toStdString();

    // A number the host never saw: refused with its message, and no row is left behind.
    TfrmRecover recover(company().CompanyPath(), {QStringLiteral("NOSUCH1")}, upkeep().recoverTransmit());
    QTest::mouseClick(recover.button(QStringLiteral("btnTransmit")), Qt::LeftButton);
    const QString status = recover.grid()->item(0, 1)->text();
    EXPECT_TRUE(status.startsWith(TRecoveryList::Failed)) << status.toStdString();
    recover.accept();
    EXPECT_FALSE(QFileInfo::exists(company().CompanyPath() + TRecoveryList::FileName));

}

TEST_F(UpkeepActions, TheOvernightRunShowsEachCompanysTasksAndWaitsForClose)
{
    bool terminated = false;
    upkeep().setTerminate([&] { terminated = true; });
    QStringList marks;
    QString status;
    bool closeEnabled = false;
    // The window shows while the run goes on; once "&Close" is enabled the
    // marks are read and Close is clicked.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* view = qobject_cast<TfrmDailyMaintenance*>(QApplication::activeModalWidget());
        if (!view || !view->closeButton()->isEnabled())
            return;
        watch.stop();
        closeEnabled = true;
        status = view->statusText();
        for (int t = 0; t < TOvernightRun::Tasks.size(); ++t)
            marks << view->markText(t, 0);
        QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    });
    watch.start();
    session->window().services().overnightRun();
    EXPECT_TRUE(closeEnabled) << prompt.texts().join('\n').toStdString() << "\nlog:\n"
                              << fileText(app().LogsPath() + QStringLiteral("OvrNight.Log")).toStdString();
    EXPECT_EQ(status, QStringLiteral("Daily Processing Complete"));
    EXPECT_EQ(marks, QStringList(TOvernightRun::Tasks.size(), QStringLiteral("Done"))) << marks.join(',').toStdString();
    EXPECT_FALSE(terminated) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(app().NextDailyProcessingTime().date(), Clock::today().addDays(1));
    EXPECT_EQ(app().LastDateProcessed().date(), Clock::today());
}

} // namespace
