#include "RegisterSamples.h"
#include "base/Workplace.h"
#include "register/HistoryFormat.h"
#include "register/Register.h"
#include "register/RegisterSchema.h"

#include <QAtomicInt>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

constexpr char kNoServer[] =
    "no PostgreSQL test server: scripts/test.sh starts one (VELMORA_TEST_PG_URL, PGPASSWORD, "
    "VELMORA_TEST_PG_SCRIPT)";
constexpr int kThreads = 3;
constexpr int kEventsPerThread = 30;
constexpr qint64 kTotal = kThreads * kEventsPerThread;
// The killer gives up waiting for the batch to get going after this long.
constexpr int kKillWaitMs = 60000;

QString PgUrl() {
    return qEnvironmentVariable("VELMORA_TEST_PG_URL");
}

TRegisterLocation Parsed(const QString& text) {
    TRegisterLocation location;
    QString error;
    if (!ParseRegisterLocation(text, location, error))
        qWarning("%s", qPrintable(error));
    return location;
}

// The test server's location on a port nobody listens on.
TRegisterLocation DeadServer() {
    TRegisterLocation location = Parsed(PgUrl());
    location.Port = 1;
    return location;
}

bool ServerScript(const QString& command) {
    return QProcess::execute(QStringLiteral("bash"),
                             {qEnvironmentVariable("VELMORA_TEST_PG_SCRIPT"), command}) == 0;
}

// Runs SQL on a register database outside the register (writing old
// schemas, counting, clearing).
class TRawDb {
public:
    explicit TRawDb(const TRegisterLocation& location) : FName(QUuid::createUuid().toString()) {
        FDb = QSqlDatabase::addDatabase(
            location.Shared() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), FName);
        FDb.setDatabaseName(location.Shared() ? location.DatabaseName : location.FilePath);
        FDb.setHostName(location.Host);
        FDb.setPort(location.Port);
        FDb.setUserName(location.User);
        if (FDb.open() && location.Shared())
            Exec(QStringLiteral("SET client_min_messages TO warning"));
    }
    ~TRawDb() {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    bool Exec(const QString& sql) {
        QSqlQuery q(FDb);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(SqlErrorText(q)));
        return q.isActive();
    }
    qint64 Value(const QString& sql) {
        QSqlQuery q(FDb);
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }

private:
    QString FName;
    QSqlDatabase FDb;
};

} // namespace

class TestRegister : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    // A fresh register of the backend the data row names.
    TRegisterLocation Backend(const QString& backend) {
        if (backend == QLatin1String("sqlite"))
            return SqliteLocation(FDir.filePath(QUuid::createUuid().toString() + ".sqlite"));
        const TRegisterLocation location = Parsed(PgUrl());
        TRawDb(location).Exec(QStringLiteral(
            "DROP TABLE IF EXISTS changes, events, snapshots, units, register_version CASCADE"));
        return location;
    }
    QString LocalFile() { return FDir.filePath(QUuid::createUuid().toString() + ".local"); }

    // Every thread records its events through a register of its own.
    QStringList RecordInThreads(const TRegisterLocation& location, const QString& local,
                                QAtomicInt& recorded, int pauseMs = 0) {
        std::vector<QStringList> ids(kThreads);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back(QThread::create([&, t] {
                TRegister reg(location, local);
                for (int i = 0; i < kEventsPerThread; ++i) {
                    TRegisterEvent e =
                        SampleEvent(QStringLiteral("35000000000%1").arg(t), raWrite, 2);
                    if (reg.Record(e).Recorded)
                        recorded.fetchAndAddOrdered(1);
                    ids[t] << e.Uuid;
                    QThread::msleep(pauseMs);
                }
            }));
            threads.back()->start();
        }
        for (auto& thread : threads)
            thread->wait();
        QStringList all;
        for (const QStringList& some : ids)
            all += some;
        return all;
    }

private Q_SLOTS:
    void location_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("display"); // or a part of the error
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::newRow("path") << "/var/lib/velmora/register.sqlite" << true
                              << "/var/lib/velmora/register.sqlite"
                              << "" << -1 << ""
                              << ""
                              << "";
        QTest::newRow("relative path with a colon")
            << "benches/a:b.sqlite" << true << "benches/a:b.sqlite"
            << "" << -1 << ""
            << ""
            << "";
        QTest::newRow("no password") << "postgresql://ivan@db.lan:5433/workshop" << true
                                     << "postgresql://ivan@db.lan:5433/workshop"
                                     << "db.lan" << 5433 << "ivan"
                                     << ""
                                     << "workshop";
        QTest::newRow("password, no port") << "postgres://ivan:s3cr%40t@db.lan/workshop" << true
                                           << "postgres://ivan:*@db.lan/workshop"
                                           << "db.lan" << -1 << "ivan"
                                           << "s3cr@t"
                                           << "workshop";
        QTest::newRow("password in the query, ssl")
            << "postgresql://ivan@db.lan/workshop?sslmode=require&password=s3cr3t" << true
            << "postgresql://ivan:*@db.lan/workshop?sslmode=require"
            << "db.lan" << -1 << "ivan"
            << "s3cr3t"
            << "workshop";
        QTest::newRow("socket folder") << "postgresql:///workshop?host=/run/postgresql" << true
                                       << "postgresql:///workshop?host=/run/postgresql"
                                       << "/run/postgresql" << -1 << ""
                                       << ""
                                       << "workshop";
        QTest::newRow("empty") << "  " << false << ""
                               << "" << -1 << ""
                               << ""
                               << "";
        QTest::newRow("other scheme") << "mysql://ivan:s3cr3t@db/x" << false << "mysql://"
                                      << "" << -1 << ""
                                      << ""
                                      << "";
        QTest::newRow("no database")
            << "postgresql://ivan:s3cr3t@db.lan:5432" << false << "postgresql://ivan:*@db.lan:5432"
            << "" << -1 << ""
            << ""
            << "";
        QTest::newRow("bad port") << "postgresql://ivan:s3cr3t@db.lan:99999/x" << false << "ivan:*@"
                                  << "" << -1 << ""
                                  << ""
                                  << "";
        QTest::newRow("raw slash and at in the password")
            << "postgresql://ivan:s3/cr@3t@db.lan/x" << false << "ivan:*@db.lan"
            << "" << -1 << ""
            << ""
            << "";
    }
    void location() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, display);
        TRegisterLocation location;
        QString error;
        QCOMPARE(ParseRegisterLocation(text, location, error), ok);
        if (!ok) {
            QVERIFY(error.contains(display));
            QVERIFY(!error.contains(QLatin1String("s3")));
            return;
        }
        QCOMPARE(location.Display(), display);
        QVERIFY(!location.Display().contains(QLatin1String("s3")));
        QCOMPARE(location.Shared(), text.contains(QLatin1String("://")));
        if (!location.Shared())
            return;
        QTEST(location.Host, "host");
        QTEST(location.Port, "port");
        QTEST(location.User, "user");
        QTEST(location.Password, "password");
        QTEST(location.DatabaseName, "database");
    }

    void defaultFile() {
        QCOMPARE(DefaultRegisterFile(true, "/usr/bin", "/home/ivan/.local/share"),
                 QStringLiteral("/home/ivan/.local/share/velmora/register.sqlite"));
        QCOMPARE(DefaultRegisterFile(false, "/media/stick/velmora", "/home/ivan/.local/share"),
                 QStringLiteral("/media/stick/velmora/register.sqlite"));
        // The login name comes from the password database, not from $USER.
        qputenv("USER", "someone-else");
        QVERIFY(CurrentWorkplace().Operator != QLatin1String("someone-else"));
        QVERIFY(!CurrentWorkplace().Bench.isEmpty());
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgresql") << "postgresql";
    }
    // What a front end records comes back from every query as it was given.
    void roundTrip() {
        QFETCH(QString, backend);
        if (backend != QLatin1String("sqlite") && PgUrl().isEmpty())
            QSKIP(kNoServer);
        TRegister reg(Backend(backend), LocalFile());
        const QDateTime march(QDate(2024, 3, 5), QTime(10, 20, 30, 400), Qt::UTC);
        TRegisterEvent backup = SampleEvent(QStringLiteral("861234567890123"), raBackup);
        backup.Time = march;
        backup.Before = SampleEvent(QStringLiteral("861234567890123"), raWrite).Before;
        TRegisterEvent write = SampleEvent(QStringLiteral("861234567890123"), raWrite, 3);
        write.Time = march.addSecs(5);
        write.Result = QStringLiteral("not stored");
        write.Detail = QStringLiteral("+SAVE: нет ответа");
        TRegisterEvent other = SampleEvent(QStringLiteral("A10K3XYZ"), raRead);
        other.Identified = false;
        other.Model = QStringLiteral("MT-9");
        for (TRegisterEvent* e : {&backup, &write, &other}) {
            const TRecordOutcome outcome = reg.Record(*e);
            QVERIFY2(outcome.Recorded && !outcome.Kept, qPrintable(outcome.Error));
            QCOMPARE(outcome.Number, e->Number);
        }
        QVERIFY(backup.Number < write.Number && write.Number < other.Number);
        QCOMPARE(write.Operator, OperatorLoginName());
        // A resend of a known event changes nothing.
        TRegisterEvent again = write;
        again.Number = 0;
        QVERIFY(reg.Record(again).Recorded);
        QCOMPARE(again.Number, write.Number);

        TRegisterStore* store = reg.Store();
        QVERIFY(store);
        TRegisterEvent back;
        QVERIFY(store->Event(write.Number, back, true));
        QCOMPARE(back.Uuid, write.Uuid);
        QCOMPARE(back.Time, march.addSecs(5));
        QCOMPARE(back.Result, QStringLiteral("not stored"));
        QCOMPARE(back.Detail, write.Detail);
        QCOMPARE(back.Changes, write.Changes);
        QCOMPARE(back.Before, write.Before);
        QCOMPARE(back.After, write.After);
        QVERIFY(!store->Event(other.Number + 1, back, false));
        QVERIFY(store->Error().contains(QString::number(other.Number + 1)));

        QVector<TRegisterEvent> events;
        THistoryQuery unit;
        unit.Unit = write.Unit;
        unit.WithChanges = true;
        QVERIFY(store->History(unit, events));
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].Action, raBackup);
        QVERIFY(events[0].HasBefore && !events[0].HasAfter);
        QCOMPARE(events[1].Changes, write.Changes);
        THistoryQuery since;
        since.Since = march.addSecs(1);
        QVERIFY(store->History(since, events));
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].Number, write.Number);

        QVector<TRegisterUnit> units;
        QVERIFY(store->Units(TUnitQuery{}, units));
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].Unit, QStringLiteral("A10K3XYZ"));
        QVERIFY(!units[0].Identified);
        QCOMPARE(units[1].Events, qint64(2));
        QCOMPARE(units[1].FirstSeen, march);
        QCOMPARE(units[1].LastEvent, write.Number);
        QCOMPARE(units[1].LastResult, QStringLiteral("not stored"));
        // The filter looks in IMEI, model and firmware; "%" and "_" are plain.
        const QVector<QPair<QString, int>> filters{{"456789", 1}, {"mt-", 1}, {"3.1.4", 2},
                                                   {"%", 0},      {"_", 0},   {"", 2}};
        for (const auto& [filter, count] : filters) {
            TUnitQuery query;
            query.Filter = filter;
            QVERIFY(store->Units(query, units));
            QVERIFY2(units.size() == count, qPrintable(filter));
        }
        // Paged: the second page starts after the first page's last unit.
        TUnitQuery page;
        page.Limit = 1;
        QVERIFY(store->Units(page, units));
        page.After = true;
        page.AfterLastSeen = units[0].LastSeen;
        page.AfterUnit = units[0].Unit;
        QVERIFY(store->Units(page, units));
        QCOMPARE(units.size(), 1);
        QCOMPARE(units[0].Unit, write.Unit);

        qint64 last = 0;
        QVERIFY(store->LastWrite(write.Unit, last));
        QCOMPARE(last, write.Number);
        QVERIFY(store->LastWrite(other.Unit, last));
        QCOMPARE(last, qint64(0));
    }

    void schema_data() { roundTrip_data(); }
    // An older register is brought up to date with its events; a newer one
    // is refused and left as it was.
    void schema() {
        QFETCH(QString, backend);
        if (backend != QLatin1String("sqlite") && PgUrl().isEmpty())
            QSKIP(kNoServer);
        const TRegisterLocation location = Backend(backend);
        const bool lite = !location.Shared();
        {
            TRawDb raw(location);
            const QString serial =
                lite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
            QVERIFY(raw.Exec("CREATE TABLE register_version (version INTEGER NOT NULL)"));
            QVERIFY(raw.Exec("INSERT INTO register_version VALUES (1)"));
            QVERIFY(raw.Exec(QStringLiteral("CREATE TABLE snapshots (hash TEXT PRIMARY KEY, size "
                                            "INTEGER NOT NULL, data %1 NOT NULL)")
                                 .arg(lite ? "BLOB" : "BYTEA")));
            QVERIFY(raw.Exec(
                "CREATE TABLE events (number " + serial +
                ", uuid TEXT NOT NULL UNIQUE, time_ms BIGINT NOT NULL, unit TEXT NOT NULL, "
                "identified INTEGER NOT NULL, model TEXT NOT NULL, unit_id TEXT NOT NULL, "
                "firmware TEXT NOT NULL, bench TEXT NOT NULL, operator TEXT NOT NULL, port TEXT "
                "NOT NULL, action TEXT NOT NULL, result TEXT NOT NULL, detail TEXT NOT NULL, "
                "before_hash TEXT, after_hash TEXT, changes INTEGER NOT NULL, unsent INTEGER NOT "
                "NULL DEFAULT 0)"));
            QVERIFY(raw.Exec("CREATE TABLE changes (event BIGINT NOT NULL REFERENCES events "
                             "(number), seq INTEGER NOT NULL, command TEXT NOT NULL, row_index "
                             "INTEGER NOT NULL, param_index INTEGER NOT NULL, parameter TEXT NOT "
                             "NULL, old_value TEXT NOT NULL, new_value TEXT NOT NULL, PRIMARY KEY "
                             "(event, seq))"));
            for (const char* row : {"'a', 1000, '111', 1, 'M1', '', 'F1', 'write', 'ok'",
                                    "'b', 3000, '111', 1, 'M2', '', 'F2', 'store', 'ok'",
                                    "'c', 2000, '111', 1, 'M1', '', 'F1', 'read', 'failed'",
                                    "'d', 500, '222', 0, '', '', '', 'read', 'ok'"})
                QVERIFY(raw.Exec(QStringLiteral("INSERT INTO events (uuid, time_ms, unit, "
                                                "identified, model, unit_id, firmware, action, "
                                                "result, bench, operator, port, detail, changes) "
                                                "VALUES (%1, 'b', 'o', 'p', '', 0)")
                                     .arg(QLatin1String(row))));
        }
        TRegister reg(location, LocalFile());
        TRegisterStore* store = reg.Store();
        QVERIFY2(store, qPrintable(reg.Error()));
        QVector<TRegisterUnit> units;
        QVERIFY(store->Units(TUnitQuery{}, units));
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].Unit, QStringLiteral("111"));
        QCOMPARE(units[0].Events, qint64(3));
        QCOMPARE(units[0].Model, QStringLiteral("M2")); // the latest by time, not by number
        QCOMPARE(units[0].LastAction, raStore);
        QCOMPARE(units[0].FirstSeen.toMSecsSinceEpoch(), qint64(1000));
        QVERIFY(!units[1].Identified);
        TRegisterEvent e = SampleEvent(QStringLiteral("111"), raRead);
        QVERIFY(reg.Record(e).Recorded);

        TRawDb raw(location);
        QCOMPARE(raw.Value("SELECT MAX(version) FROM register_version"),
                 qint64(kRegisterSchemaVersion));
        QVERIFY(raw.Exec(QStringLiteral("UPDATE register_version SET version = %1")
                             .arg(kRegisterSchemaVersion + 1)));
        TRegister newer(location, LocalFile());
        QVERIFY(!newer.Store());
        QVERIFY(newer.Error().contains(QString::number(kRegisterSchemaVersion + 1)));
        TRegisterEvent refused = SampleEvent(QStringLiteral("111"), raRead);
        QVERIFY(!newer.Record(refused).Recorded || location.Shared());
        QCOMPARE(raw.Value("SELECT COUNT(*) FROM events"), qint64(5));
    }

    void concurrent_data() { roundTrip_data(); }
    // Port threads (each with its own connection) record at once: nothing
    // lost, nothing twice.
    void concurrent() {
        QFETCH(QString, backend);
        if (backend != QLatin1String("sqlite") && PgUrl().isEmpty())
            QSKIP(kNoServer);
        const TRegisterLocation location = Backend(backend);
        const QString local = LocalFile();
        QAtomicInt recorded;
        const QStringList ids = RecordInThreads(location, local, recorded);
        QCOMPARE(qint64(recorded.loadRelaxed()), kTotal);
        TRawDb raw(location);
        QCOMPARE(raw.Value("SELECT COUNT(DISTINCT uuid) FROM events"), kTotal);
        QCOMPARE(raw.Value("SELECT SUM(events) FROM units"), kTotal);
        QCOMPARE(raw.Value("SELECT COUNT(*) FROM changes"), 2 * kTotal);
        QVERIFY(!QFile::exists(local));
    }

    // The shared register is down: events are kept on this computer; the
    // next run that reaches it sends them once; a resend changes nothing.
    void outbox() {
        if (PgUrl().isEmpty())
            QSKIP(kNoServer);
        const TRegisterLocation shared = Backend(QStringLiteral("postgresql"));
        const QString local = LocalFile();
        QStringList kept;
        {
            TRegister down(DeadServer(), local);
            for (int i = 0; i < 3; ++i) {
                TRegisterEvent e = SampleEvent(QStringLiteral("861234567890123"), raWrite, 1);
                e.Time = QDateTime::currentDateTimeUtc().addSecs(i - 10);
                const TRecordOutcome outcome = down.Record(e);
                QVERIFY(outcome.Recorded && outcome.Kept);
                QCOMPARE(outcome.Waiting, i + 1);
                QVERIFY(outcome.Message().contains(QStringLiteral("ждут отправки: %1").arg(i + 1)));
                kept << e.Uuid;
            }
        }
        TRegister up(shared, local);
        TRegisterEvent now = SampleEvent(QStringLiteral("861234567890123"), raRead);
        const TRecordOutcome outcome = up.Record(now);
        QVERIFY2(outcome.Recorded && !outcome.Kept, qPrintable(outcome.Error));
        QCOMPARE(outcome.Sent, 3);
        QVERIFY(outcome.Message().contains(QLatin1String("3")));
        QVector<TRegisterEvent> events;
        THistoryQuery query;
        query.Unit = now.Unit;
        query.WithChanges = true;
        QVERIFY(up.Store()->History(query, events));
        QCOMPARE(events.size(), 4);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(events[i].Uuid, kept[i]); // oldest first, times kept
            QCOMPARE(events[i].Changes.size(), 1);
            QByteArray before;
            QVERIFY(up.Store()->Snapshot(events[i].Number, false, before));
            QCOMPARE(before, SampleEvent(now.Unit, raWrite).Before);
        }
        TRawDb(SqliteLocation(local)).Exec(QStringLiteral("UPDATE events SET unsent = 1"));
        QCOMPARE(TRegister(shared, local).SendPending().Sent, 0);
        QCOMPARE(TRawDb(shared).Value("SELECT COUNT(*) FROM events"), qint64(4));
        QCOMPARE(TRawDb(SqliteLocation(local)).Value("SELECT SUM(unsent) FROM events"), qint64(0));
    }

    // The server dies in the middle of a batch and comes back: every event
    // arrives exactly once.
    void serverKilledMidBatch() {
        if (PgUrl().isEmpty())
            QSKIP(kNoServer);
        const TRegisterLocation shared = Backend(QStringLiteral("postgresql"));
        const QString local = LocalFile();
        QAtomicInt recorded;
        bool killed = false;
        std::unique_ptr<QThread> killer(QThread::create([&] {
            QDeadlineTimer wait(kKillWaitMs);
            while (recorded.loadAcquire() < kTotal / 3 && !wait.hasExpired())
                QThread::msleep(1);
            killed = ServerScript(QStringLiteral("kill"));
        }));
        killer->start();
        const QStringList ids = RecordInThreads(shared, local, recorded, 5);
        killer->wait();
        QVERIFY(killed);
        const bool restarted = ServerScript(QStringLiteral("restart"));
        QVERIFY(restarted);
        QCOMPARE(qint64(recorded.loadRelaxed()), kTotal);
        TRawDb lite(SqliteLocation(local));
        QVERIFY(lite.Value("SELECT COUNT(*) FROM events WHERE unsent = 1") > 0);

        const TRecordOutcome sent = TRegister(shared, local).SendPending();
        QVERIFY2(sent.Error.isEmpty(), qPrintable(sent.Error));
        QCOMPARE(sent.Waiting, 0);
        TRawDb raw(shared);
        QCOMPARE(raw.Value("SELECT COUNT(*) FROM events"), kTotal);
        QCOMPARE(raw.Value("SELECT COUNT(DISTINCT uuid) FROM events"), kTotal);
        QCOMPARE(raw.Value("SELECT COUNT(*) FROM changes"), 2 * kTotal);
        for (const QString& id : ids)
            QCOMPARE(
                raw.Value(QStringLiteral("SELECT COUNT(*) FROM events WHERE uuid = '%1'").arg(id)),
                qint64(1));
    }

    // A password in the URL is used; without one libpq's PGPASSWORD is; a
    // wrong one fails with a message that does not show it.
    void postgresPasswords() {
        if (PgUrl().isEmpty())
            QSKIP(kNoServer);
        const QByteArray password = qgetenv("PGPASSWORD");
        TRegisterLocation inUrl = Backend(QStringLiteral("postgresql"));
        inUrl.Password = QString::fromLatin1(password);
        qunsetenv("PGPASSWORD");
        TRegister withPassword(inUrl, LocalFile());
        const bool opened = withPassword.Store() != nullptr;
        inUrl.Password = QStringLiteral("wrong-s3cr3t");
        TRegister wrong(inUrl, LocalFile());
        const bool wrongOpened = wrong.Store() != nullptr;
        qputenv("PGPASSWORD", password);
        QVERIFY2(opened, qPrintable(withPassword.Error()));
        QVERIFY(!wrongOpened);
        QVERIFY(wrong.Error().contains(QLatin1String("postgresql://velmora_test:*@")));
        QVERIFY(!wrong.Error().contains(QLatin1String("s3cr3t")));
        TRegister fromEnvironment(Parsed(PgUrl()), LocalFile());
        QVERIFY2(fromEnvironment.Store(), qPrintable(fromEnvironment.Error()));
    }

    void historyFormat() {
        TRegisterEvent e = SampleEvent(QStringLiteral("A10K3XYZ"), raWrite, 2);
        e.Number = 12;
        e.Identified = false;
        e.Time = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 400), Qt::UTC);
        e.Result = QStringLiteral("not stored");
        e.Bench = QStringLiteral("bench-2");
        e.Operator = QStringLiteral("ivan");
        QCOMPARE(HistoryLine(e),
                 QStringLiteral("event=12 time=2024-03-05T10:20:30Z unit=A10K3XYZ (не опознан) "
                                "action=write result=\"not stored\" port=/dev/ttyUSB0 "
                                "bench=bench-2 operator=ivan changed=2"));
        const QJsonObject json = HistoryJson(e);
        for (const char* key :
             {"event", "time", "unit", "action", "result", "port", "bench", "operator", "changed"})
            QVERIFY2(json.contains(QLatin1String(key)), key);
        QCOMPARE(json.value("event").toInteger(), qint64(12));
        QCOMPARE(json.value("identified").toBool(), false);
        const QJsonObject change = json.value("changed").toArray().at(1).toObject();
        QCOMPARE(change.value("row").toInt(), 1);
        QCOMPARE(change.value("new").toString(), QStringLiteral("значение, \"11\""));
    }
};

QTEST_GUILESS_MAIN(TestRegister)
#include "tst_register.moc"
