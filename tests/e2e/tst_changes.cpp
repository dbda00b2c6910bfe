#include "InflateAll.h"
#include "app/TfmCompare.h"
#include "e2e/LinkFixture.h"
#include "pages/ChangeMarks.h"
#include "register/Register.h"
#include "register/RegisterUnitsModel.h"
#include "register/TfmRegister.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <zlib.h>

using namespace linktest;

// Marks of changed values, comparing with the tracker or a file, checked
// writes and the question on closing, against the simulated tracker.

namespace {

TCmdAddress Param(const QString& command, int param, int row = 0) {
    TCmdAddress a = Address(command, row);
    a.Param = param;
    return a;
}

QWidget* Editor(const TCmdAddress& a) {
    return fmMain->Pages->FindControl(a.Page, a.Command, a.Row, a.Param, crEditor);
}

QPushButton* GroupButton(const TCmdAddress& a, const QString& caption) {
    QWidget* group = fmMain->Pages->FindControl(a.Page, a.Command, 0, 0, crGroup);
    for (QPushButton* b : group->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The visible signs of a mark: tinted editor with its side bar and tool
// tip, dot in the group box, icon on the tab.
struct TMarkSigns {
    bool Editor = false;
    bool SideBar = false;
    bool GroupDot = false;
    bool TabIcon = false;
    QString ToolTip;
};

TMarkSigns Signs(const TCmdAddress& a) {
    TMarkSigns s;
    QWidget* editor = Editor(a);
    s.Editor = fmMain->Marks->IsMarked(a);
    s.ToolTip = editor->toolTip();
    for (QFrame* bar : editor->parentWidget()->findChildren<QFrame*>(QStringLiteral("ChangeMark")))
        s.SideBar = s.SideBar || (!bar->isHidden() && bar->geometry().right() < editor->x() &&
                                  bar->y() == editor->y());
    QWidget* group = fmMain->Pages->FindControl(a.Page, a.Command, 0, 0, crGroup);
    for (QLabel* dot : group->findChildren<QLabel*>(QStringLiteral("ChangeMarkGroup")))
        s.GroupDot = s.GroupDot || !dot->isHidden();
    s.TabIcon = !fmMain->PageControl1->tabIcon(a.Page).isNull();
    return s;
}

// Write lines the tracker received (reads, the access code and the status
// stream the identity is taken from left out).
QStringList Writes(const TTrackerSim& sim) {
    QStringList out;
    for (const QString& line : sim.ReceivedLines())
        if (line.startsWith(QStringLiteral("AT+")) && !line.endsWith(QStringLiteral("=?")) &&
            !line.startsWith(QStringLiteral("AT+SDAD=")))
            out << line;
    return out;
}

QByteArray Deflate(const QByteArray& text) {
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()), 9);
    out.resize(int(size));
    return out;
}

} // namespace

class TestChanges : public QObject {
    Q_OBJECT
    std::unique_ptr<TLinkBench> B;
    QTemporaryDir FFiles;

    void StartBench(const TIniOptions& options = {}) {
        B = std::make_unique<TLinkBench>();
        QVERIFY2(B->Start(options), qPrintable(B->Error));
        B->Driver->SetHandler(
            [](QWidget* modal, qint64) { return PressBox(modal, QMessageBox::Ok); });
    }
    QString File(const QString& name) const { return FFiles.filePath(name); }

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { EndBench(B); }

    // A mark comes with an edit (value or switch) and goes with a read, a
    // load or a confirmed write of that value.
    void marksComeWithEditsAndGoWithReadLoadAndWrite_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("bySwitch");
        QTest::newRow("read") << "read" << false;
        QTest::newRow("load") << "load" << false;
        QTest::newRow("write") << "write" << false;
        QTest::newRow("switch, then read") << "read" << true;
        QTest::newRow("switch, then write") << "write" << true;
    }
    void marksComeWithEditsAndGoWithReadLoadAndWrite() {
        QFETCH(QString, how);
        QFETCH(bool, bySwitch);
        StartBench();
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const TCmdAddress zone = Param(QStringLiteral("+STZN"), 0);
        QVERIFY(!Signs(bright).Editor && !Signs(bright).TabIcon && !Signs(bright).GroupDot);
        const QString plainTip = Editor(bright)->toolTip();
        const QString file = File(QStringLiteral("marks.zxml"));
        fmMain->Pages->SetWireText(bright, QStringLiteral("45"));
        fmMain->SaveConfiguration(file);
        fmMain->LoadConfiguration(file);
        QVERIFY(!Signs(bright).Editor);

        if (bySwitch)
            fmMain->Pages->SetParameterEnabled(bright, false);
        else
            fmMain->Pages->SetWireText(bright, QStringLiteral("40"));
        const TMarkSigns on = Signs(bright);
        QVERIFY(on.Editor && on.SideBar && on.GroupDot && on.TabIcon);
        QCOMPARE(on.ToolTip, plainTip + QStringLiteral("\nбыло: 45"));
        QCOMPARE(fmMain->PageControl1->tabText(bright.Page), DevCommands[bright.Page].PageName);
        QVERIFY(!fmMain->Marks->IsMarked(zone));

        if (how == QLatin1String("read")) {
            fmMain->CmdPollClick(GroupButton(bright, QStringLiteral("Получить")));
            QCOMPARE(fmMain->Pages->WireText(bright), B->Sim.Value(QStringLiteral("+SLED"), 0, 1));
        } else if (how == QLatin1String("load")) {
            fmMain->LoadConfiguration(file);
            QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("45"));
        } else {
            fmMain->CmdApplyClick(GroupButton(bright, QStringLiteral("Применить")));
            // A switched-off value is not sent: the tracker keeps its own.
            QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 1),
                     bySwitch ? QStringLiteral("80") : QStringLiteral("40"));
        }
        // A read does not reach switches: a switched-off value stays marked.
        // A write sends the row as it stands, switches included.
        const bool stays = bySwitch && how == QLatin1String("read");
        const TMarkSigns after = Signs(bright);
        QCOMPARE(after.Editor, stays);
        QCOMPARE(after.SideBar, stays);
        QCOMPARE(after.GroupDot, stays);
        QCOMPARE(after.TabIcon, stays);
        if (!stays)
            QCOMPARE(after.ToolTip, plainTip);
        QCOMPARE(fmMain->Marks->MarkedCount(), stays ? 1 : 0);
    }

    // A load compares its values once, when done: a value the file changes
    // raises no mark on the way, and a mark the file does not reach stays.
    void loadComparesOnceWhenDone() {
        StartBench();
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const TCmdAddress zone = Param(QStringLiteral("+STZN"), 0);
        fmMain->Pages->SetWireText(zone, QStringLiteral("2"));
        QVERIFY(fmMain->Pages->WireText(bright) != QLatin1String("55"));
        const QString file = File(QStringLiteral("one.zxml"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Deflate("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><Velmora>"
                        "<ExportCommandParamenters><command name=\"+SLED\"><index index=\"0\">"
                        "<parameter index=\"1\">55</parameter></index></command>"
                        "</ExportCommandParamenters></Velmora>"));
        f.close();

        QSignalSpy changes(fmMain->Marks, &TChangeMarks::MarksChanged);
        fmMain->LoadConfiguration(file);
        QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("55"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!Signs(bright).SideBar && !Signs(bright).GroupDot);
        QVERIFY(Signs(zone).Editor && Signs(zone).SideBar);
        QCOMPARE(fmMain->Marks->MarkedCount(), 1);
    }

    // The operator loads a file, changes values and compares with the
    // tracker: of all the differences only the checked value is written,
    // the rest of its row as the tracker holds it.
    void compareWithTrackerWritesOnlyTheCheckedValue() {
        StartBench();
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const TCmdAddress zone = Param(QStringLiteral("+STZN"), 0);
        const TCmdAddress summer = Param(QStringLiteral("+STZN"), 1);
        const TCmdAddress apn = Param(QStringLiteral("+SAPN"), 0);
        const QString file = File(QStringLiteral("setup.zxml"));
        fmMain->Pages->SetWireText(bright, QStringLiteral("55"));
        fmMain->Pages->SetWireText(zone, QStringLiteral("5"));
        fmMain->Pages->SetWireText(apn, QStringLiteral("m2m"));
        fmMain->SaveConfiguration(file);
        fmMain->LoadConfiguration(file);
        fmMain->Pages->SetWireText(zone, QStringLiteral("7"));
        fmMain->Pages->SetWireText(summer, QStringLiteral("1"));
        QVERIFY(fmMain->Marks->IsMarked(zone));

        int listed = 0;
        QString counts;
        QStringList zoneRow;
        bool writeOffered = false;
        B->Driver->SetHandler([&](QWidget* modal, qint64) {
            auto* dlg = qobject_cast<TfmCompare*>(modal);
            if (!dlg)
                return PressBox(modal, QMessageBox::Ok);
            listed = dlg->Table->rowCount();
            counts = dlg->lblCounts->text();
            writeOffered = !dlg->btnWrite->isHidden() && !dlg->btnWrite->isEnabled();
            const QVector<TValueDiffRow> rows = [&] {
                dlg->SetAllChecked(true);
                const QVector<TValueDiffRow> all = dlg->CheckedRows();
                dlg->SetAllChecked(false);
                return all;
            }();
            for (int i = 0; i < rows.size(); ++i) {
                const TCmdAddress& a = rows[i].Address;
                if (a.Page == zone.Page && a.Command == zone.Command && a.Param == zone.Param) {
                    dlg->SetRowChecked(i, true);
                    for (int c = 0; c < TfmCompare::colCount; ++c)
                        zoneRow << dlg->Table->item(i, c)->text();
                }
            }
            dlg->btnWrite->click();
            return true;
        });
        B->Sim.ClearReceived();
        fmMain->CompareWithTracker();

        QVERIFY(writeOffered); // offered, and enabled only with a row checked
        QVERIFY2(listed >= 3, qPrintable(QString::number(listed)));
        QCOMPARE(zoneRow, QStringList({DevCommands[zone.Page].PageName, QStringLiteral("+STZN"),
                                       QString(), QStringLiteral("Смещение от UTC"),
                                       QStringLiteral("7"), QStringLiteral("3")}));
        QVERIFY2(counts.startsWith(QStringLiteral("Сравнено: ")), qPrintable(counts));
        QVERIFY2(counts.contains(QStringLiteral("различается: %1,").arg(listed)),
                 qPrintable(counts));
        QCOMPARE(
            Writes(B->Sim),
            QStringList({QStringLiteral("AT+STZN=%1,7,0,").arg(QLatin1String(kMasterPassword))}));
        QCOMPARE(B->Sim.Value(QStringLiteral("+STZN"), 0, 0), QStringLiteral("7"));
        QCOMPARE(B->Sim.Value(QStringLiteral("+STZN"), 0, 1), QStringLiteral("0"));
        QCOMPARE(fmMain->Pages->WireText(summer), QStringLiteral("1"));
        QVERIFY(fmMain->Marks->IsMarked(summer));
        QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 1), QStringLiteral("80"));
        QCOMPARE(B->Sim.Value(QStringLiteral("+SAPN"), 0, 0), QStringLiteral("internet"));
        // The pages kept their values; the written one is confirmed.
        QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("55"));
        QCOMPARE(fmMain->Pages->WireText(apn), QStringLiteral("m2m"));
        QVERIFY(!fmMain->Marks->IsMarked(zone));
        QCOMPARE(B->LogCount(QStringLiteral(
                     "]Запись окончена, не принято трекером значений: 0, не подтверждено: 0")),
                 1);
    }

    // A file compared with the pages: its unknown command and refused value
    // are counted, a switch counts as a difference, the checked values go
    // onto the pages (and show as changed), nothing goes to the tracker.
    void compareWithFileTransfersCheckedValues() {
        StartBench();
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const TCmdAddress dst = Param(QStringLiteral("+STZN"), 1);
        const TCmdAddress zone = Param(QStringLiteral("+STZN"), 0);
        const QString file = File(QStringLiteral("other.zxml"));
        fmMain->Pages->SetWireText(bright, QStringLiteral("55"));
        fmMain->Pages->SetWireText(zone, QStringLiteral("-20"));
        fmMain->SaveConfiguration(file);
        // One command the profile does not know, one value out of range.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray xml = InflateAll(f.readAll());
        f.close();
        const QByteArray unknown =
            "<command name=\"+ZZZZ\"><index index=\"0\"><parameter index=\"0\">1</parameter>"
            "</index></command>";
        xml.replace("</ExportCommandParamenters>", unknown + "</ExportCommandParamenters>");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Deflate(xml));
        f.close();
        QCOMPARE(fmMain->Pages->WireText(zone), QStringLiteral("-12")); // the spin box's floor

        fmMain->Pages->SetWireText(bright, QStringLiteral("60"));
        fmMain->Pages->SetParameterEnabled(dst, false);
        fmMain->Pages->SetWireText(zone, QStringLiteral("2"));
        QStringList rows;
        QString counts;
        bool writeOffered = true;
        B->Driver->SetHandler([&](QWidget* modal, qint64) {
            auto* dlg = qobject_cast<TfmCompare*>(modal);
            if (!dlg)
                return PressBox(modal, QMessageBox::Ok);
            for (int i = 0; i < dlg->Table->rowCount(); ++i)
                rows << dlg->Table->item(i, TfmCompare::colCommand)->text() + QLatin1Char('/') +
                            dlg->Table->item(i, TfmCompare::colPageValue)->text() +
                            QLatin1Char('/') + dlg->Table->item(i, TfmCompare::colOther)->text();
            counts = dlg->lblCounts->text();
            writeOffered = !dlg->btnWrite->isHidden();
            dlg->cbSelectAll->click();
            dlg->btnTransfer->click();
            return true;
        });
        B->Sim.ClearReceived();
        fmMain->CompareWithFile(file);

        QCOMPARE(rows,
                 QStringList({QStringLiteral("+STZN/2/-12"), QStringLiteral("+STZN/выключен/Нет"),
                              QStringLiteral("+SLED/60/55")}));
        QVERIFY2(
            counts.contains(QStringLiteral("различается: 3, нет в профиле: 1, не прочитано: 0")),
            qPrintable(counts));
        QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("55"));
        QCOMPARE(fmMain->Pages->WireText(zone), QStringLiteral("-12"));
        QVERIFY(fmMain->Pages->ParameterEnabled(dst));
        QVERIFY(fmMain->Marks->IsMarked(bright) && fmMain->Marks->IsMarked(zone));
        QVERIFY(B->Sim.ReceivedLines().isEmpty());
    }

    // A tracker that keeps its own value: one log line with what was sent,
    // the page write's summary counts it, and the page shows what the
    // tracker holds (its answer fills the editors), so nothing stays marked.
    // A row write of an indexed command takes the answer for that row only.
    void refusedValueIsLoggedSummarisedAndShownAsHeld() {
        StartBench();
        B->Sim.SetRefusedValue(QStringLiteral("+SLED"), 1, true);
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const TCmdAddress mode = Param(QStringLiteral("+SLED"), 0);
        const TCmdAddress zone = Param(QStringLiteral("+STZN"), 0);
        fmMain->Pages->SetWireText(bright, QStringLiteral("55"));
        fmMain->Pages->SelectOption(mode, 2);
        fmMain->Pages->SetWireText(zone, QStringLiteral("4"));
        fmMain->CmdApplyAllClick(PageButton(bright.Page, QStringLiteral("Применить страницу")));

        QCOMPARE(B->LogCount(QStringLiteral("]Трекер не принял значение: +SLED, Яркость: "
                                            "отправлено \"55\", в трекере \"80\"")),
                 1);
        const QStringList log = B->Log().split(QLatin1Char('\n'));
        QCOMPARE(log.last(), QStringLiteral("]Запись окончена, не принято трекером значений: 1, "
                                            "не подтверждено: 0"));
        QCOMPARE(fmMain->Link->WriteCheck.NotTaken().size(), 1);
        QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 0), QStringLiteral("2"));
        QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("80"));
        QCOMPARE(fmMain->Pages->WireText(mode), QStringLiteral("2"));
        QCOMPARE(fmMain->Marks->MarkedCount(), 0);

        // Taken on a second try.
        B->Sim.SetRefusedValue(QStringLiteral("+SLED"), 1, false);
        fmMain->Pages->SetWireText(bright, QStringLiteral("55"));
        QVERIFY(fmMain->Marks->IsMarked(bright));
        fmMain->CmdApplyClick(GroupButton(bright, QStringLiteral("Применить")));
        QCOMPARE(fmMain->Pages->WireText(bright), QStringLiteral("55"));
        QVERIFY(!fmMain->Marks->IsMarked(bright));
        QCOMPARE(B->LogCount(QStringLiteral("]Запись окончена, не принято трекером значений: 1, "
                                            "не подтверждено: 0")),
                 1);

        // Row 2 of an indexed command: the tracker keeps its text; row 2
        // shows it, row 1 keeps what the operator typed there.
        B->Sim.SetRefusedValue(QStringLiteral("+SSMS"), 0, true);
        const TCmdAddress row1 = Param(QStringLiteral("+SSMS"), 0, 0);
        const TCmdAddress row2 = Param(QStringLiteral("+SSMS"), 0, 1);
        const QString held = B->Sim.Value(QStringLiteral("+SSMS"), 1, 0);
        fmMain->Pages->SetWireText(row1, QStringLiteral("Один"));
        fmMain->Pages->SetWireText(row2, QStringLiteral("Два"));
        fmMain->RunMarked([&] { fmMain->Link->ApplyOne(row2); }, true);
        QCOMPARE(fmMain->Pages->WireText(row2), held);
        QVERIFY(!fmMain->Marks->IsMarked(row2));
        QCOMPARE(fmMain->Pages->WireText(row1), QStringLiteral("Один"));
        QVERIFY(fmMain->Marks->IsMarked(row1));
        QCOMPARE(B->LogCount(QStringLiteral("]Трекер не принял значение: +SSMS #2, Текст: "
                                            "отправлено \"Два\", в трекере \"%1\"")
                                 .arg(held)),
                 1);
    }

    // A row the tracker does not confirm (silence, NOT SUPPORTED, a short
    // answer) is logged and counted apart from values it did not take.
    void unconfirmedRowsAreCountedApart_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("silent") << 0;
        QTest::newRow("not supported") << 1;
        QTest::newRow("short answer") << 2;
    }
    void unconfirmedRowsAreCountedApart() {
        QFETCH(int, fault);
        StartBench();
        const QString led = QStringLiteral("+SLED");
        if (fault == 0)
            B->Sim.SetMute(led, true);
        else if (fault == 1)
            B->Sim.SetUnsupported(led, true);
        else
            B->Sim.SetShortAnswers(led, 1);
        const TCmdAddress bright = Param(led, 1);
        fmMain->Pages->SetWireText(bright, QStringLiteral("55"));
        fmMain->CmdApplyAllClick(PageButton(bright.Page, QStringLiteral("Применить страницу")));
        QCOMPARE(B->LogCount(QStringLiteral("]Трекер не подтвердил запись: +SLED")), 1);
        const QStringList log = B->Log().split(QLatin1Char('\n'));
        QCOMPARE(log.last(), QStringLiteral("]Запись окончена, не принято трекером значений: 0, "
                                            "не подтверждено: 1"));
        QCOMPARE(fmMain->Link->WriteCheck.NotConfirmed().size(), 1);
    }

    // A page write is recorded under the tracker's IMEI (the port, marked
    // unidentified, when it reports none): its values first, then what
    // changed; the menu's register window shows it, and writing the event's
    // "before" back restores the tracker's value, recorded too.
    void pageWriteIsRecordedShownAndRestored_data() {
        QTest::addColumn<bool>("reportsIdentity");
        QTest::newRow("identified") << true;
        QTest::newRow("no identity report") << false;
    }
    void pageWriteIsRecordedShownAndRestored() {
        QFETCH(bool, reportsIdentity);
        TIniOptions options;
        options.IdentityTimeoutSec = 1;
        StartBench(options);
        if (!reportsIdentity)
            B->Sim.SetStatusReportSource([](int) { return QStringList(); });
        const QString expectedUnit =
            reportsIdentity ? QStringLiteral("356938035643809") : B->Options.Port;
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        const QString held = B->Sim.Value(QStringLiteral("+SLED"), 0, 1);
        fmMain->Pages->SetWireText(bright, QStringLiteral("40"));
        fmMain->CmdApplyClick(GroupButton(bright, QStringLiteral("Применить")));
        QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 1), QStringLiteral("40"));

        QString unit;
        int events = 0;
        QStringList change;
        B->Driver->SetHandler([&](QWidget* modal, qint64) {
            auto* fm = qobject_cast<TfmRegister*>(modal);
            if (!fm)
                return PressBox(modal, QMessageBox::Ok);
            fm->Units->setCurrentIndex(fm->UnitsModel->index(0, 0));
            unit = fm->UnitsModel->Unit(0)->Unit;
            events = fm->Events->rowCount();
            for (int c : {TfmRegister::ccCommand, TfmRegister::ccOld, TfmRegister::ccNew})
                change << (fm->Changes->rowCount() == 1 ? fm->Changes->item(0, c)->text() : "");
            fm->reject();
            return true;
        });
        fmMain->actRegister->trigger();
        QCOMPARE(unit, expectedUnit);
        QCOMPARE(events, 2);
        QCOMPARE(change, QStringList({"+SLED", held, "40"}));

        QVector<TRegisterEvent> history;
        THistoryQuery query;
        query.Unit = unit;
        query.WithChanges = true;
        QVERIFY(fmMain->Register()->Store()->History(query, history));
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].Action, raBackup);
        QVERIFY(history[0].HasBefore && !history[0].HasAfter);
        QCOMPARE(history[1].Action, raWrite);
        QCOMPARE(history[1].Identified, reportsIdentity);
        QCOMPARE(history[1].Model, reportsIdentity ? QStringLiteral("VT-SIM") : QString());

        fmMain->RestoreEvent(history[1].Number, unit);
        QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 1), held);
        QCOMPARE(fmMain->Pages->WireText(bright), held);
        QVERIFY(fmMain->Register()->Store()->History(query, history));
        QCOMPARE(history.size(), 4);
        QCOMPARE(history[3].Action, raRestore);
        QCOMPARE(history[3].Result, QStringLiteral("ok"));
        QCOMPARE(history[3].Changes.size(), 1);
        QCOMPARE(history[3].Changes[0].NewValue, held);
    }

    // A shared register that cannot be reached keeps the event on this
    // computer and says so without its password; the write itself goes on.
    void unreachableSharedRegisterKeepsTheWriteAndHidesThePassword() {
        TIniOptions options;
        options.RegisterDatabase =
            QStringLiteral("postgresql://velmora:s3cret@127.0.0.1:1/register?connect_timeout=2");
        StartBench(options);
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        fmMain->Pages->SetWireText(bright, QStringLiteral("42"));
        fmMain->CmdApplyClick(GroupButton(bright, QStringLiteral("Применить")));
        QCOMPARE(B->Sim.Value(QStringLiteral("+SLED"), 0, 1), QStringLiteral("42"));
        QVERIFY(B->Log().contains(QStringLiteral("postgresql://velmora:*@127.0.0.1:1/register")));
        QVERIFY(!B->Log().contains(QStringLiteral("s3cret")));
    }

    // Closing asks only while something is marked and not saved since;
    // "No" keeps the window.
    void closingAsksOnlyWithMarks() {
        StartBench();
        fmMain->show();
        const TCmdAddress bright = Param(QStringLiteral("+SLED"), 1);
        QMessageBox::StandardButton answer = QMessageBox::No;
        B->Driver->SetHandler(
            [&answer](QWidget* modal, qint64) { return PressBox(modal, answer); });

        fmMain->Pages->SetWireText(bright, QStringLiteral("33"));
        QVERIFY(!fmMain->close());
        QVERIFY(fmMain->isVisible());
        QCOMPARE(B->Driver->Boxes.size(), 1);
        QVERIFY(
            B->Driver->Boxes.first().contains(QStringLiteral("Выйти без записи и сохранения?")));

        fmMain->SaveConfiguration(File(QStringLiteral("kept.zxml")));
        QVERIFY(fmMain->close());
        QCOMPARE(B->Driver->Boxes.size(), 1);
        fmMain->show();

        fmMain->Pages->SetWireText(bright, QStringLiteral("34")); // changed after the save
        answer = QMessageBox::Yes;
        QVERIFY(fmMain->close());
        QCOMPARE(B->Driver->Boxes.size(), 2);
        fmMain->show();

        fmMain->Pages->SetWireText(bright, QStringLiteral("80")); // back to the reference
        QCOMPARE(fmMain->Marks->MarkedCount(), 0);
        QVERIFY(fmMain->close());
        QCOMPARE(B->Driver->Boxes.size(), 2);
    }
};

QTEST_MAIN(TestChanges)
#include "tst_changes.moc"
