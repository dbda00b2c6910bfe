#include "InflateAll.h"
#include "check/InstallCheck.h"
#include "e2e/LinkFixture.h"
#include "e2e/PdfText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace linktest;

// velmora-cli as an operator runs it: the real binary against simulated
// trackers on their own ptys, several at once.

namespace {

constexpr int kCliTimeoutMs = 120000;
// Every command of the tool.
const char* const kCommands[] = {"ports",         "read",    "write", "diff",    "status",
                                 "check-profile", "history", "show",  "restore", "check"};
// A password the register's URL holds, which the tool never prints.
constexpr char kRegisterSecret[] = "s3cret";
// The interface languages of the settings file.
constexpr int kRussian = 1049;
constexpr int kEnglish = 1033;
// The installation check on a unit streaming ten times faster than a real
// one, with short thresholds: a fit unit is fit in a few seconds.
constexpr int kFastPeriodMs = 50;
constexpr int kFastFixDelayMs = 500;
constexpr int kFastIgnitionToggleMs = 1000;
const QString kCheckSeconds = QStringLiteral("6");
const QString kImei = QStringLiteral("356938035643809");

struct TCliRun {
    int Exit = -1;
    QString Out;
    QString Err;
    qint64 Ms = 0;
    QStringList OutLines() const { return Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

QString CliPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-cli"));
}

// A settings file choosing the language (key Language of [Interface]).
bool AddLanguage(const QString& ini, int locale) {
    QFile f(ini);
    return f.open(QIODevice::Append) &&
           f.write(QStringLiteral("[Interface]\r\nLanguage=%1\r\n").arg(locale).toLatin1()) > 0;
}

void StartCli(QProcess& p, const QStringList& args) {
    // The system's language would decide where the settings do not.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    // The tool needs no display, whatever the test's is.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    p.setProcessEnvironment(env);
    p.setProgram(CliPath());
    p.setArguments(args);
    p.start();
}

TCliRun Finish(QProcess& p, const QElapsedTimer& clock) {
    TCliRun r;
    if (!p.waitForFinished(kCliTimeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    r.Ms = clock.elapsed();
    r.Exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TCliRun RunCli(const QStringList& args) {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    StartCli(p, args);
    return Finish(p, clock);
}

QByteArray FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines that wrote a command: "AT" + name + "=" + anything but "?"
// (not the exit, nor the status stream the register's identity read turns on and off).
QStringList WrittenCommands(const QStringList& lines) {
    QStringList names;
    static const QRegularExpression write(QStringLiteral("^AT(\\+[A-Z]{4})=(?!\\?)"));
    for (const QString& l : lines) {
        const auto m = write.match(l);
        if (m.hasMatch() && m.captured(1) != QLatin1String("+TEXT") &&
            m.captured(1) != QLatin1String("+SDAD"))
            names << m.captured(1);
    }
    return names;
}

// A configuration file from its XML lines (CR LF added), as the program
// writes one: a zlib stream at level 9.
bool WriteConfig(const QString& path, const QStringList& lines) {
    const QByteArray text = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    uLongf size = compressBound(uLong(text.size()));
    QByteArray packed(int(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.truncate(int(size));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(packed) == packed.size();
}

QStringList ConfigLines(const QString& command, const QStringList& parameters) {
    return QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"),
                       QStringLiteral("<Velmora>"), QStringLiteral(" <ExportCommandParamenters>"),
                       QStringLiteral("  <command name=\"%1\">").arg(command),
                       QStringLiteral("   <index index=\"0\">")} +
           parameters +
           QStringList{QStringLiteral("   </index>"), QStringLiteral("  </command>"),
                       QStringLiteral(" </ExportCommandParamenters>"),
                       QStringLiteral("</Velmora>")};
}

// Trackers that differ from the profile, as in the field: an indexed
// command of three rows and a command with a four-digit hex parameter.
const char kOpsProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<profile>
 <page id="o" name="Ops">
  <command command="+SGDT" description="Ident" polldata="1" exportdata="1">
   <parameter type="integer" description="Number" optional="0" minvalue="0" maxvalue="9999" defaultvalue="1"/>
   <parameter type="string" description="Name" maxlen="16" defaultvalue="trk"/>
   <parameter type="hex" description="Mask" maxlen="4" defaultvalue="0010"/>
   <parameter type="option" description="Mode" defaultvalue="1">
    <option value="1" text="one"/><option value="2" text="two"/>
   </parameter>
  </command>
  <command command="+SIDX" description="Rows" polldata="1" exportdata="1" maxindex="3">
   <parameter type="integer" description="a" minvalue="0" maxvalue="1000" defaultvalue="100"/>
   <parameter type="string" description="b" defaultvalue=""/>
  </command>
  <command command="+SAVE" description="Store" polldata="0" groupsetdata="0"/>
  <command command="+TEXT" description="Exit" polldata="0" groupsetdata="0"/>
 </page>
</profile>
)";

// A configuration file of exactly these values, "+NAME/row/param=value",
// grouped by command and row in the order given.
QStringList ValuesFile(const QStringList& values) {
    QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"),
                         QStringLiteral("<Velmora>"),
                         QStringLiteral(" <ExportCommandParamenters>")};
    QString command;
    QString row;
    for (const QString& v : values) {
        const QStringList at = v.section(QLatin1Char('='), 0, 0).split(QLatin1Char('/'));
        if (at[0] != command || at[1] != row) {
            if (!row.isEmpty())
                lines << QStringLiteral("   </index>");
            if (at[0] != command && !command.isEmpty())
                lines << QStringLiteral("  </command>");
            if (at[0] != command)
                lines << QStringLiteral("  <command name=\"%1\">").arg(at[0]);
            command = at[0];
            row = at[1];
            lines << QStringLiteral("   <index index=\"%1\">").arg(row);
        }
        lines << QStringLiteral("    <parameter index=\"%1\">%2</parameter>")
                     .arg(at[2], v.section(QLatin1Char('='), 1));
    }
    return lines + QStringList{QStringLiteral("   </index>"), QStringLiteral("  </command>"),
                               QStringLiteral(" </ExportCommandParamenters>"),
                               QStringLiteral("</Velmora>")};
}

// The write lines a tracker received, the password shown as "*".
QStringList WriteLines(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        if (!WrittenCommands({l}).isEmpty())
            out << QString(l).replace(QLatin1Char('=') + QLatin1String(kMasterPassword) + ',',
                                      QStringLiteral("=*,"));
    return out;
}

// "+NAME" rows of a tracker, values joined by "," and rows by "/".
QString Held(const TTrackerSim& sim, const QString& command, int rows) {
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << sim.Values(command, r).join(QLatin1Char(','));
    return out.join(QLatin1Char('/'));
}

// The issue's trackers: +SGDT 345,keepme,0ABC,2 and +SIDX 11,a / 22,b / 33,c.
void SetUpFieldTracker(TTrackerSim& sim) {
    const QStringList sgdt = {"345", "keepme", "0ABC", "2"};
    for (int p = 0; p < sgdt.size(); ++p)
        sim.SetValue(QStringLiteral("+SGDT"), 0, p, sgdt[p]);
    const QStringList sidx = {"11", "a", "22", "b", "33", "c"};
    for (int i = 0; i < sidx.size(); ++i)
        sim.SetValue(QStringLiteral("+SIDX"), i / 2, i % 2, sidx[i]);
}

// A fault of the tracker: "unsupported:+NAME", "mute:+NAME",
// "refused:+NAME:param", "short:+NAME:fields", "unpadded".
void SetFault(TTrackerSim& sim, const QString& fault) {
    const QStringList f = fault.split(QLatin1Char(':'));
    if (f[0] == QLatin1String("unsupported"))
        sim.SetUnsupported(f[1], true);
    else if (f[0] == QLatin1String("mute"))
        sim.SetMute(f[1], true);
    else if (f[0] == QLatin1String("refused"))
        sim.SetRefusedValue(f[1], f[2].toInt(), true);
    else if (f[0] == QLatin1String("short"))
        sim.SetShortAnswers(f[1], f[2].toInt());
    else if (f[0] == QLatin1String("unpadded"))
        sim.SetUnpaddedHex(true);
}

// Several simulated trackers and one settings file for the tool.
class TCliBench {
public:
    std::vector<std::unique_ptr<TTrackerSim>> Sims;
    QTemporaryDir Dir;
    // The language of the settings: the link's and the loader's words and
    // the status captions follow it as the tool's own do.
    int Language = kEnglish;

    // With a profile text, the trackers and the tool use it instead of the
    // shipped one.
    bool Start(int count, const QByteArray& profile = {}) {
        if (!profile.isEmpty()) {
            ProfilePath = Dir.filePath(QStringLiteral("profile.xml"));
            QFile f(ProfilePath);
            if (!f.open(QIODevice::WriteOnly) || f.write(profile) != profile.size())
                return false;
        }
        for (int i = 0; i < count; ++i) {
            auto sim = std::make_unique<TTrackerSim>();
            if (!(profile.isEmpty() ? sim->Start() : sim->StartWithProfileData(profile)))
                return false;
            sim->SetPasswords(QString::fromLatin1(kUserPassword),
                              QString::fromLatin1(kMasterPassword));
            // The shipped default of +SGNS is none of its options; a tracker
            // set up once holds one of them (or a read is partial).
            sim->SetValue(QStringLiteral("+SGNS"), 0, 0, QStringLiteral("3"));
            Sims.push_back(std::move(sim));
        }
        // The test's own view of the profile the tool is given.
        LoadCommandProfile(ProfilePath);
        TIniOptions o;
        o.Port = QStringLiteral("COM99"); // never used: every run names its ports
        return WriteIni(Dir.path(), o) && AddLanguage(IniPath(), Language);
    }
    QString IniPath() const { return Dir.filePath(QString::fromLatin1(kSettingsFileName)); }
    // Tracker i streams an installation, fast; the check's thresholds short.
    bool StreamInstallation(int i, bool turnKey, int fault = ifCount) {
        TTrackerSim& sim = Sim(i);
        sim.SetStreamPeriod(kFastPeriodMs);
        sim.Installation().SetFixDelay(kFastFixDelayMs);
        sim.Installation().SetIgnitionToggle(turnKey ? kFastIgnitionToggleMs : 0);
        if (fault != ifCount)
            sim.SetInstallFault(TInstallFault(fault), true);
        sim.UseInstallationStream();
        QFile f(IniPath());
        return f.open(QIODevice::Append) &&
               f.write("[Check]\r\nFixHoldSeconds=1\r\nMemoryWindowSeconds=1\r\n") > 0;
    }
    TTrackerSim& Sim(int i) { return *Sims[size_t(i)]; }
    QString Port(int i) { return Sim(i).SlavePath(); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // The common options: this bench's settings and profile.
    QStringList Common() const {
        return {QStringLiteral("--ini"), IniPath(), QStringLiteral("--profile"), ProfilePath};
    }
    QString ProfilePath = ShippedProfilePath();
};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    // Settings that choose only the language.
    QString LanguageIni(int locale) {
        const QString path = FDir.filePath(QStringLiteral("lang%1.ini").arg(locale));
        return QFile::exists(path) || AddLanguage(path, locale) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFile::exists(CliPath()), qPrintable(CliPath()));
        QVERIFY(!LanguageIni(kEnglish).isEmpty() && !LanguageIni(kRussian).isEmpty());
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("says");
        const auto row = [](const char* name, QStringList args, int exit, const char* says) {
            QTest::newRow(name) << args << exit << QString::fromUtf8(says);
        };
        row("no command", {}, 2, "no command given");
        row("unknown command", {"flash"}, 2, "unknown command 'flash'");
        row("tool help", {"--help"}, 0, "  read --port P");
        row("help before command", {"--help", "write"}, 0, "--no-verify");
        for (const char* c : kCommands)
            row(c, {c, "--help"}, 0, "Usage: velmora-cli");
        row("read without port", {"read", "--out", "x.zxml"}, 2, "'read' needs --port");
        row("read without out", {"read", "--port", "/dev/null"}, 2, "needs --out");
        row("several ports, one file", {"read", "--port", "a", "--port", "b", "--out", "x.zxml"}, 2,
            "{port}");
        row("same base name twice", {"read", "--port", "/x/a", "--port", "/y/a", "--out", "{port}"},
            2, "two ports would write");
        row("port twice", {"write", "--port", "a", "--port", "a", "f.zxml"}, 2, "given twice");
        row("write without file", {"write", "--port", "a"}, 2, "exactly one configuration file");
        row("option of another command", {"status", "--port", "a", "--store"}, 2,
            "does not take --store");
        row("bad timeout", {"read", "--port", "a", "--out", "x", "--connect-timeout", "0"}, 2,
            "--connect-timeout");
        row("bad count", {"status", "--port", "a", "--count", "x"}, 2, "--count");
        row("diff of one file", {"diff", "a.zxml"}, 2, "two files");
        row("missing file", {"write", "--port", "/dev/null", "/nonexistent/f.zxml"}, 2,
            "cannot load /nonexistent/f.zxml");
        row("missing profile", {"check-profile", "/nonexistent/p.xml"}, 2,
            "cannot read the profile");
        row("check without port", {"check"}, 2, "'check' needs exactly one --port");
        row("check of two ports", {"check", "--port", "a", "--port", "b"}, 2, "exactly one --port");
        row("check of no time", {"check", "--port", "a", "--seconds", "0"}, 2, "--seconds");
        row("check of no number", {"check", "--port", "a", "--seconds", "x"}, 2, "--seconds");
        row("report where nothing can be written",
            {"check", "--port", "a", "--report", "/nonexistent/check.pdf"}, 2, "not writable");
        row("plate without report", {"check", "--port", "a", "--plate", "A1"}, 2, "--report");
        row("missing settings", {"status", "--port", "a", "--ini", "/nonexistent/v.ini"}, 2,
            "cannot read the settings file");
        row("since no date", {"history", "--since", "March"}, 2, "--since");
        row("show without event", {"show", "--out", "x.zxml"}, 2, "event number");
        row("show before and after", {"show", "3", "--before", "--after", "--out", "x"}, 2,
            "--before");
        row("restore unrecorded", {"restore", "--port", "a", "--no-register"}, 2, "--no-register");
        row("restore one event, two ports",
            {"restore", "--port", "a", "--port", "b", "--event", "4"}, 2, "one tracker");
        row("register and none",
            {"read", "--port", "a", "--out", "x", "--register", "r.sqlite", "--no-register"}, 2,
            "--register and --no-register");
        row("unreachable register",
            {"history", "--register",
             "postgresql://velmora:s3cret@127.0.0.1:1/register?connect_timeout=2"},
            2, "postgresql://velmora:*@127.0.0.1:1/register");
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, says);
        // English settings first: a row's own --ini comes after and wins.
        const TCliRun r =
            RunCli(QStringList{QStringLiteral("--ini"), LanguageIni(kEnglish)} + args);
        QCOMPARE(r.Exit, exit);
        QVERIFY2((exit == 0 ? r.Out : r.Err).contains(says), qPrintable(r.Out + r.Err));
        if (exit != 0)
            QVERIFY(r.Out.isEmpty());
        QVERIFY(!(r.Out + r.Err).contains(QLatin1String(kRegisterSecret)));
    }

    // The help, the man page and the completion script come from one table:
    // each names every command.
    void manualsNameEveryCommand() {
        const QString man = FDir.filePath(QStringLiteral("velmora-cli.1"));
        const QString completion = FDir.filePath(QStringLiteral("velmora-cli.bash"));
        QCOMPARE(RunCli({QStringLiteral("--man"), man}).Exit, 0);
        QCOMPARE(RunCli({QStringLiteral("--bash-completion"), completion}).Exit, 0);
        const QString help = RunCli({QStringLiteral("--help")}).Out;
        const QString manText = QString::fromUtf8(FileText(man));
        const QString completionText = QString::fromUtf8(FileText(completion));
        QVERIFY(manText.startsWith(QStringLiteral(".TH VELMORA\\-CLI 1")));
        for (const char* section :
             {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "EXIT STATUS", "FILES"})
            QVERIFY2(manText.contains(QStringLiteral("\n.SH %1\n").arg(QLatin1String(section))),
                     section);
        // The man page is English.
        QVERIFY(!manText.contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))));
        for (const char* c : kCommands) {
            const QString name = QString::fromLatin1(c);
            QVERIFY2(help.contains(QStringLiteral("\n  ") + name + QLatin1Char(' ')) ||
                         help.contains(QStringLiteral("\n  ") + name + QLatin1Char('\n')),
                     c);
            QVERIFY2(
                manText.contains(QStringLiteral("\n.SS ") +
                                 QString(name).replace(QLatin1Char('-'), QStringLiteral("\\-")) +
                                 QLatin1Char('\n')),
                c);
            QVERIFY2(
                completionText.contains(QStringLiteral("\n    ") + name + QStringLiteral(") ")), c);
        }
        // The options of a command complete after it; --port offers ports.
        QVERIFY(completionText.contains(QStringLiteral("write) options=\"--help --port --store "
                                                       "--no-verify --profile --ini")));
        QVERIFY(completionText.contains(QStringLiteral("/dev/tty*")));
    }

    // A failing command under Russian and under English settings: its
    // message wholly in that language (names of ports, files, options and
    // commands and the result words aside).
    void oneLanguage_data() {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("onStdout");
        QTest::addColumn<QString>("says");
        const QStringList noPort = {
            "read", "--port", "/nonexistent/ttyQ", "--out", "x.zxml", "--connect-timeout", "1"};
        const QStringList noOut = {"read", "--port", "a"};
        QTest::newRow("port missing, Russian")
            << kRussian << noPort << true << QStringLiteral("порт не открылся");
        QTest::newRow("port missing, English")
            << kEnglish << noPort << true << QStringLiteral("the port did not open");
        QTest::newRow("usage, Russian")
            << kRussian << noOut << false << QStringLiteral("требует --out");
        QTest::newRow("usage, English")
            << kEnglish << noOut << false << QStringLiteral("needs --out");
        // A profile author's findings speak the set-up's language too.
        const QString empty = FDir.filePath(QStringLiteral("empty.xml"));
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("<profile></profile>") > 0);
        f.close();
        const QStringList check = {"check-profile", empty};
        QTest::newRow("profile finding, Russian")
            << kRussian << check << true << QStringLiteral("в профиле нет страниц");
        QTest::newRow("profile finding, English")
            << kEnglish << check << true << QStringLiteral("the profile holds no pages");
    }
    void oneLanguage() {
        QFETCH(int, locale);
        QFETCH(QStringList, args);
        QFETCH(bool, onStdout);
        QFETCH(QString, says);
        QTemporaryDir work;
        QProcess p;
        p.setWorkingDirectory(work.path());
        QElapsedTimer clock;
        clock.start();
        StartCli(p, QStringList{QStringLiteral("--ini"), LanguageIni(locale)} + args);
        const TCliRun r = Finish(p, clock);
        QVERIFY2(r.Exit > 0, qPrintable(r.Out + r.Err));
        QString text = onStdout ? r.Out : r.Err;
        QVERIFY2(text.contains(says), qPrintable(text));
        // Paths and names with a dot, options, quoted commands, the tool's
        // name, result words and the result line's keys are not words.
        static const QRegularExpression names(QStringLiteral(
            "\\S*[/.{}]\\S*|--?\\w[\\w-]*|velmora-cli|'[\\w-]+'|\\bfailed\\b|\\w+="));
        text.remove(names);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        QVERIFY2(!text.contains(locale == kRussian ? latin : cyrillic), qPrintable(text));
    }

    void checkProfile_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("findings");
        const auto row = [](const char* name, const char* body, QStringList findings) {
            QTest::newRow(name) << QString::fromUtf8(body) << findings;
        };
        const char* ok = R"(<command command="+GOOD" polldata="1"><parameter type="integer"
            minvalue="0" maxvalue="9" defaultvalue="5"/></command>)";
        row("clean", ok, {});
        row("long name", R"(<command command="+SGDTX"/>)",
            {"+SGDTX: the name is not \"+\" and four letters: its answers can never match"});
        row("digit in name", R"(<command command="+SG1T"/>)",
            {"+SG1T: the name is not \"+\" and four letters"});
        row("duplicate", R"(<command command="+SAME"/><command command="+same"/>)",
            {"+same: the name is used twice"});
        row("integer out of bounds",
            R"(<command command="+INTB"><parameter type="integer" description="n" minvalue="1" maxvalue="9" defaultvalue="10"/></command>)",
            {"+INTB: parameter 1 \"n\": default 10 is outside 1..9"});
        row("integer not a number",
            R"(<command command="+INTN"><parameter type="integer" description="n" defaultvalue="x1"/></command>)",
            {"+INTN: parameter 1 \"n\": default \"x1\" is not a number"});
        row("hex out of bounds",
            R"(<command command="+HEXB"><parameter type="hex" description="h" maxlen="4" maxvalue="255" defaultvalue="1FF"/></command>)",
            {"+HEXB: parameter 1 \"h\": default 1FF is outside 0..ff"});
        row("leave mask",
            R"(<command command="+MASK"><parameter type="string" description="s" onleave_mask="^[0-9]+$" defaultvalue="abc"/></command>)",
            {"+MASK: parameter 1 \"s\": default \"abc\" fails its leave mask"});
        row("option default",
            R"(<command command="+OPTD"><parameter type="option" description="o" defaultvalue="7"><option value="1" text="a"/></parameter></command>)",
            {"+OPTD: parameter 1 \"o\": default \"7\" matches no option"});
        row("unknown type",
            R"(<command command="+TYPE"><parameter type="float" description="f"/></command>)",
            {"+TYPE: parameter 1 \"f\": unknown type \"float\""});
        row("empty page", R"(</page><page id="void" name="Пусто">)",
            {"page \"void\": page \"Пусто\" holds no commands"});
    }
    void checkProfile() {
        QFETCH(QString, body);
        QFETCH(QStringList, findings);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><profile><page id=\"p\" "
                               "name=\"P\"><command command=\"+BASE\"/>%1</page></profile>")
                    .arg(body)
                    .toUtf8());
        f.close();
        const TCliRun r =
            RunCli({QStringLiteral("check-profile"), path, "--ini", LanguageIni(kEnglish)});
        QCOMPARE(r.Exit, findings.isEmpty() ? 0 : 1);
        QCOMPARE(r.OutLines().size(), findings.size());
        for (int i = 0; i < findings.size(); ++i)
            QVERIFY2(r.OutLines()[i].startsWith(findings[i]), qPrintable(r.Out));
    }

    // The file the tool reads is the file the window saves after reading
    // every page of the same tracker.
    void readMatchesWindow() {
        TCliBench bench;
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        QVERIFY(sim.SetValue(QStringLiteral("+SGDT"), 0, 0, QStringLiteral("Трек №7")));
        QVERIFY(sim.SetValue(QStringLiteral("+SGEO"), 2, 2, QStringLiteral("1234")));
        QVERIFY(sim.SetValue(QStringLiteral("+SLED"), 0, 0, QStringLiteral("3")));
        sim.SetUnsupported(QStringLiteral("+SLOG"), true); // both leave it out of the file
        const QString cliFile = bench.Path(QStringLiteral("out/{port}.zxml"));
        const QString log = bench.Path(QStringLiteral("cli.log"));
        const TCliRun r =
            RunCli(bench.Common() + QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                                bench.Port(0), QStringLiteral("--out"), cliFile,
                                                QStringLiteral("--log"), log});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        const QString written =
            bench.Path(QStringLiteral("out/") + QFileInfo(bench.Port(0)).fileName() + ".zxml");
        QVERIFY2(r.Out.startsWith(bench.Port(0) + QStringLiteral(" ok commands=")),
                 qPrintable(r.Out));
        QVERIFY(r.Out.contains(QStringLiteral("file=") + written));
        QVERIFY2(r.Err.isEmpty(), qPrintable(r.Err)); // no progress lines off a terminal
        QVERIFY2(r.Out.contains(QStringLiteral("not supported by the tracker: +SLOG")),
                 qPrintable(r.Out));
        QVERIFY(!sim.InCommandMode()); // left where it was entered

        // Every log line names its time and port; the exit line hides the password.
        const QStringList logLines =
            QString::fromUtf8(FileText(log)).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!logLines.isEmpty());
        const QRegularExpression stamped(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} ") +
            QRegularExpression::escape(bench.Port(0)) + QLatin1Char(' '));
        for (const QString& line : logLines)
            QVERIFY2(stamped.match(line).hasMatch(), qPrintable(line));
        QVERIFY(std::any_of(logLines.begin(), logLines.end(), [](const QString& l) {
            return l.endsWith(QStringLiteral(" >AT+TEXT=*,"));
        }));
        QVERIFY(!FileText(log).contains(kUserPassword));

        SetSettingsFolder(bench.Dir.path());
        TIniOptions o;
        o.Port = bench.Port(0);
        QVERIFY(WriteIni(bench.Dir.path(), o));
        CreateForms();
        auto* driver = new TModalDriver(fmMain);
        QVERIFY(fmMain->Link->EnterCommandMode());
        for (int page = 0; page < fmMain->PageControl1->count(); ++page)
            PageButton(page, QStringLiteral("Получить страницу"))->click();
        const QString windowFile = bench.Path(QStringLiteral("window.zxml"));
        fmMain->SaveConfiguration(windowFile);
        QVERIFY(driver->Boxes.isEmpty());
        DestroyForms();

        const QByteArray cliText = InflateAll(FileText(written));
        QVERIFY(cliText.contains("Трек №7"));
        QCOMPARE(cliText, InflateAll(FileText(windowFile)));

        // The window shows what the tracker sent, even where its own input
        // rules would refuse it; so must the file.
        QVERIFY(sim.SetValue(QStringLiteral("+SGDT"), 0, 0, QStringLiteral("Трек, №7")));
        QCOMPARE(
            RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", cliFile})
                .Exit,
            0);
        QVERIFY(InflateAll(FileText(written)).contains("Трек, №7"));
    }

    // One file to three trackers at once: one takes it, one refuses the
    // password, one is unplugged halfway. Each ends on its own.
    void writeThreeAtOnce() {
        TCliBench bench;
        bench.Language = kRussian; // the tracker's refusal in the link's Russian words
        QVERIFY(bench.Start(4));
        TTrackerSim& source = bench.Sim(3);
        QVERIFY(source.SetValue(QStringLiteral("+SAPN"), 0, 0, QStringLiteral("m2m.example")));
        QVERIFY(source.SetValue(QStringLiteral("+SGEO"), 3, 0, QStringLiteral("-1000")));
        QVERIFY(source.SetValue(QStringLiteral("+SPHN"), 7, 0, QStringLiteral("+79001234567")));
        const QString file = bench.Path(QStringLiteral("fleet.zxml"));
        TCliRun r =
            RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(3), "--out", file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));

        const QStringList ports = {bench.Port(0), bench.Port(1), bench.Port(2)};
        TTrackerSim& good = bench.Sim(0);
        TTrackerSim& locked = bench.Sim(1);
        TTrackerSim& pulled = bench.Sim(2);
        locked.SetPasswords(QStringLiteral("5555"), QStringLiteral("6666"));
        for (int i = 0; i < 3; ++i)
            bench.Sim(i).ClearReceived();
        // The expected writes: the commands of the file with a page write
        // of their own, in page order, a row per line; a row whose values
        // are all empty leaves empty elements, which hold no value.
        QStringList expected;
        for (const TCmdPage& page : DevCommands)
            for (const TDevCommand& cmd : page.Commands)
                if (cmd.ExportData && cmd.SetData && cmd.GroupSetData != gsNo)
                    for (int row = 0; row < cmd.RowCount(); ++row)
                        if (!source.Values(cmd.CommandName, row).join(QString()).isEmpty())
                            expected << cmd.CommandName;
        QVERIFY(expected.size() > 20);
        // Answered: the entry line, the register's identity read (stream
        // on, off), the read of every command before the first write, and
        // half the writes; the next one is the last.
        const int identityRead = 2;
        const int readFirst = int(QSet<QString>(expected.begin(), expected.end()).size());
        pulled.VanishAfter(1 + identityRead + readFirst + expected.size() / 2);

        const QString report = bench.Path(QStringLiteral("report.csv"));
        const QString log = bench.Path(QStringLiteral("write.log"));
        r = RunCli(bench.Common() + QStringList{"write", file, "--port", ports[0], "--port",
                                                ports[1], "--port", ports[2], "--store", "--report",
                                                report, "--connect-timeout", "5", "--log", log});
        QVERIFY2(r.Exit == 1, qPrintable(r.Out + r.Err));
        const QStringList out = r.OutLines();
        QCOMPARE(out.size(), 3);
        QVERIFY2(out[0].startsWith(ports[0] + QStringLiteral(" ok commands=")), qPrintable(out[0]));
        QVERIFY2(out[0].contains(QStringLiteral("mismatches=0")), qPrintable(out[0]));
        QVERIFY2(out[1].startsWith(ports[1] + QStringLiteral(" failed")), qPrintable(out[1]));
        QVERIFY2(out[1].contains(QStringLiteral("Неверно задан пароль")), qPrintable(out[1]));
        QVERIFY2(out[2].startsWith(ports[2] + QStringLiteral(" failed")), qPrintable(out[2]));

        // The good one got every write in order, the read-back, the store
        // and the exit; it now holds the source's values.
        const QStringList goodLines = good.ReceivedLines();
        QCOMPARE(WrittenCommands(goodLines).mid(0, expected.size()), expected);
        QCOMPARE(WrittenCommands(goodLines).mid(expected.size()), QStringList{"+SAVE"});
        QVERIFY(goodLines.contains(QStringLiteral("AT+SAPN=?")));
        QCOMPARE(good.FlashSaveCount(), 1);
        QVERIFY(!good.InCommandMode());
        for (const QString& c :
             {QStringLiteral("+SAPN"), QStringLiteral("+SGEO"), QStringLiteral("+SPHN")})
            for (int row = 0; row < 8; ++row)
                QCOMPARE(good.Values(c, row), source.Values(c, row));

        // The locked one was tried once and then left alone; nothing stored.
        QCOMPARE(WrittenCommands(locked.ReceivedLines()), QStringList{expected.first()});
        QCOMPARE(locked.FlashSaveCount(), 0);
        // The pulled one took half of it and no more.
        QCOMPARE(WrittenCommands(pulled.ReceivedLines()), expected.mid(0, expected.size() / 2 + 1));
        QCOMPARE(pulled.FlashSaveCount(), 0);

        // Every port's writes are logged, none with its password.
        const QByteArray logText = FileText(log);
        for (const QString& port : ports)
            QVERIFY(logText.contains((QLatin1Char(' ') + port + " >AT+SGDT=*,").toUtf8()));
        QVERIFY(!logText.contains(kMasterPassword));
        QVERIFY(!logText.contains(kUserPassword));

        const QStringList csv =
            QString::fromUtf8(FileText(report)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv[0], QStringLiteral("port,result,commands,mismatches,seconds,reason,file"));
        QVERIFY(csv[1].startsWith(ports[0] + QStringLiteral(",ok,")));
        QVERIFY(csv[2].startsWith(ports[1] + QStringLiteral(",failed,")));
        QVERIFY(csv[3].startsWith(ports[2] + QStringLiteral(",failed,")));
    }

    // A batch write records each tracker under the IMEI it reports: the
    // backup of what it held, then the write. The history and a snapshot
    // come back from the register; restore writes the backup back and is
    // recorded; --no-register records nothing; the URL's password is never
    // printed.
    void registerRecordsEveryTracker_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }
    void registerRecordsEveryTracker() {
        QFETCH(bool, shared);
        QString where;
        QString secret = QString::fromLatin1(kRegisterSecret);
        if (shared) {
            QUrl url(qEnvironmentVariable("VELMORA_TEST_PG_URL"));
            if (url.isEmpty())
                QSKIP("no PostgreSQL test server: scripts/test.sh starts one "
                      "(VELMORA_TEST_PG_URL, PGPASSWORD)");
            secret = qEnvironmentVariable("PGPASSWORD", secret);
            url.setPassword(secret);
            where = url.toString();
        }
        TCliBench bench;
        QVERIFY(bench.Start(3));
        if (!shared)
            where = bench.Path(QStringLiteral("batch.sqlite"));
        // IMEIs of this run alone: a shared register keeps earlier runs' units.
        const qint64 stamp = QDateTime::currentMSecsSinceEpoch() % 1000000000000LL;
        QStringList imeis;
        QStringList ports;
        for (int i = 0; i < 3; ++i) {
            imeis << QStringLiteral("86%1%2").arg(stamp, 12, 10, QLatin1Char('0')).arg(i);
            const QString dprm =
                QStringLiteral("+RESP:DPRM,VT-SIM,%1,%2,3.1.0").arg(i).arg(imeis[i]);
            bench.Sim(i).SetStatusReportSource([dprm](int) { return QStringList{dprm}; });
            ports << bench.Port(i);
        }
        const QString held = bench.Sim(0).Value(QStringLiteral("+SLED"), 0, 1);
        QVERIFY(held != QLatin1String("40"));
        const QString file = bench.Path(QStringLiteral("led.zxml"));
        QVERIFY(WriteConfig(file, ConfigLines(QStringLiteral("+SLED"),
                                              {QStringLiteral("    <parameter index=\"1\" "
                                                              "enabled=\"1\">40</parameter>")})));
        QString printed;
        const auto run = [&](const QStringList& args) {
            const TCliRun r = RunCli(args + QStringList{QStringLiteral("--register"), where});
            printed += r.Out + r.Err;
            return r;
        };
        const auto history = [&](int unit) {
            QVector<QJsonObject> events;
            for (const QString& line :
                 run({QStringLiteral("history"), QStringLiteral("--ini"), bench.IniPath(),
                      QStringLiteral("--unit"), imeis[unit], QStringLiteral("--json")})
                     .OutLines())
                events << QJsonDocument::fromJson(line.toUtf8()).object();
            return events;
        };

        TCliRun r = run(bench.Common() + QStringList{"write", file, "--port", ports[0], "--port",
                                                     ports[1], "--port", ports[2]});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        for (int i = 0; i < 3; ++i) {
            const QVector<QJsonObject> events = history(i);
            QCOMPARE(events.size(), 2);
            QCOMPARE(events[0].value("action").toString(), QStringLiteral("backup"));
            QCOMPARE(events[1].value("action").toString(), QStringLiteral("write"));
            for (const QJsonObject& e : events) {
                QCOMPARE(e.value("unit").toString(), imeis[i]);
                QCOMPARE(e.value("port").toString(), ports[i]);
                QCOMPARE(e.value("model").toString(), QStringLiteral("VT-SIM"));
                QCOMPARE(e.value("result").toString(), QStringLiteral("ok"));
            }
            const QJsonArray changed = events[1].value("changed").toArray();
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed[0].toObject().value("command").toString(), QStringLiteral("+SLED"));
            QCOMPARE(changed[0].toObject().value("old").toString(), held);
            QCOMPARE(changed[0].toObject().value("new").toString(), QStringLiteral("40"));
        }
        const QStringList lines =
            run({"history", "--ini", bench.IniPath(), "--unit", imeis[0]}).OutLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].contains(QStringLiteral(" unit=%1 action=write result=ok").arg(imeis[0])),
                 qPrintable(lines[1]));

        // The backup as a file, and restore writes it back.
        const QString write = QString::number(history(0)[1].value("event").toInteger());
        const QString before = bench.Path(QStringLiteral("before.zxml"));
        QCOMPARE(run({"show", write, "--ini", bench.IniPath(), "--before", "--out", before}).Exit,
                 0);
        r = run(bench.Common() + QStringList{"restore", "--port", ports[0]});
        QVERIFY2(r.Exit == 0 && r.Out.startsWith(ports[0] + QStringLiteral(" ok")),
                 qPrintable(r.Out + r.Err));
        QCOMPARE(bench.Sim(0).Value(QStringLiteral("+SLED"), 0, 1), held);
        const QVector<QJsonObject> restored = history(0);
        QCOMPARE(restored.size(), 4);
        QCOMPARE(restored[3].value("action").toString(), QStringLiteral("restore"));
        QCOMPARE(restored[3].value("result").toString(), QStringLiteral("ok"));
        r = run(bench.Common() + QStringList{"diff", "--port", ports[0], before});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));

        // A register that cannot be written: the write goes on, its line says why.
        r = RunCli(bench.Common() + QStringList{"write", file, "--port", ports[2], "--register",
                                                "/proc/velmora/register.sqlite"});
        QVERIFY2(r.Exit == 0 && r.Out.startsWith(ports[2] + QStringLiteral(" ok")) &&
                     r.Out.contains(QStringLiteral("/proc/velmora/register.sqlite")),
                 qPrintable(r.Out + r.Err));

        // Settings that name the register: --no-register alone keeps it out.
        TIniOptions o;
        o.Port = QStringLiteral("COM99");
        o.RegisterDatabase = where;
        QVERIFY(WriteIni(bench.Dir.path(), o) && AddLanguage(bench.IniPath(), bench.Language));
        r = RunCli(bench.Common() +
                   QStringList{"write", file, "--port", ports[1], "--no-register"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QCOMPARE(history(1).size(), 2);
        QVERIFY(!printed.contains(secret));
    }

    // A write sends what the file holds and nothing else; a refused value is
    // named and replaced as the window would; a file that does not fit the
    // profile sends nothing at all.
    void writeOnlyWhatTheFileHolds() {
        TCliBench bench;
        bench.Language = kRussian; // the loader's Russian words
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        const QString port = bench.Path(QStringLiteral("ttyBench"));
        QVERIFY(sim.PublishLink(port));
        const QString file = bench.Path(QStringLiteral("led.zxml"));
        QVERIFY(WriteConfig(file,
                            ConfigLines(QStringLiteral("+SLED"),
                                        {QStringLiteral("    <parameter index=\"0\">2</parameter>"),
                                         QStringLiteral("    <parameter index=\"1\" "
                                                        "enabled=\"1\">250</parameter>")})));
        TCliRun r = RunCli(bench.Common() + QStringList{"write", "--port", port, file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QVERIFY2(r.Err.contains(QStringLiteral("Значение выходит за рамки диапазона: 250")),
                 qPrintable(r.Err));
        QVERIFY2(r.Out.startsWith(port + QStringLiteral(" ok commands=1 ")), qPrintable(r.Out));
        QCOMPARE(WrittenCommands(sim.ReceivedLines()), QStringList{QStringLiteral("+SLED")});
        QCOMPARE(sim.Values(QStringLiteral("+SLED"), 0), (QStringList{"2", "80"}));

        sim.ClearReceived();
        QVERIFY(WriteConfig(file, ConfigLines(QStringLiteral("+NOPE"), {})));
        r = RunCli(bench.Common() + QStringList{"write", "--port", port, file});
        QCOMPARE(r.Exit, 2);
        QVERIFY2(r.Err.contains(QStringLiteral("Команда +NOPE не найдена")), qPrintable(r.Err));
        QVERIFY(r.Out.isEmpty());
        QVERIFY(sim.ReceivedLines().isEmpty());
    }

    // A write that does not stick is a difference, not a success, and is not
    // stored; a command the tracker does not know is named and skipped.
    void writeThatDoesNotStick() {
        TCliBench bench;
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        const QString file = bench.Path(QStringLiteral("unit.zxml"));
        TCliRun r =
            RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QVERIFY(sim.SetValue(QStringLiteral("+SAPN"), 0, 0, QStringLiteral("other.apn")));
        sim.SetForgetful(QStringLiteral("+SAPN"), true);
        sim.SetUnsupported(QStringLiteral("+SCAN"), true);
        sim.ClearReceived();
        r = RunCli(bench.Common() + QStringList{"write", "--port", bench.Port(0), file, "--store"});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Out.contains(QStringLiteral(" differs ")), qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("mismatches=1 ")), qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("sent=\"internet\" tracker=\"other.apn\"")),
                 qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("not stored in flash")), qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("not supported by the tracker: +SCAN")),
                 qPrintable(r.Out));
        QCOMPARE(sim.FlashSaveCount(), 0);
        // The commands after the unknown one were written all the same.
        QVERIFY(WrittenCommands(sim.ReceivedLines()).contains(QStringLiteral("+SOUT")));

        // Without the read-back nothing is read after the first write, and
        // the answer that showed the old value still counts.
        sim.ClearReceived();
        r = RunCli(bench.Common() +
                   QStringList{"write", "--port", bench.Port(0), file, "--no-verify"});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Out.contains(QStringLiteral(" differs ")), qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("sent=\"internet\" tracker=\"other.apn\"")),
                 qPrintable(r.Out));
        const QStringList lines = sim.ReceivedLines();
        const auto firstWrite = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
            return !WrittenCommands({l}).isEmpty();
        });
        QVERIFY(firstWrite != lines.end());
        for (auto it = firstWrite; it != lines.end(); ++it)
            QVERIFY2(!it->endsWith(QStringLiteral("=?")), qPrintable(*it));
    }

    // Writing is read, change, write: only the rows a file holds go out,
    // each as the tracker holds it with the file's values over it; what
    // the tracker did not take or store is never reported as done.
    void writeChangesOnlyWhatTheFileHolds_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("sgdt");
        QTest::addColumn<QString>("sidx");
        const QString sgdt = QStringLiteral("345,keepme,0ABC,2");
        const QString sidx = QStringLiteral("11,a/22,b/33,c");
        const QStringList sgdt400 = {QStringLiteral("AT+SGDT=*,400,keepme,0ABC,2,")};
        QTest::newRow("one row of an indexed command")
            << "" << QStringList{"+SIDX/1/0=55", "+SIDX/1/1=z"} << QStringList() << 0 << "ok"
            << QStringList{"AT+SIDX=*,2,55,z,"} << sgdt << "11,a/55,z/33,c";
        QTest::newRow("parameters the file lacks")
            << "" << QStringList{"+SGDT/0/0=400"} << QStringList() << 0 << "ok" << sgdt400
            << "400,keepme,0ABC,2" << sidx;
        QTest::newRow("store refused")
            << "unsupported:+SAVE" << QStringList{"+SGDT/0/0=400"} << QStringList{"--store"} << 1
            << "not stored" << sgdt400 + QStringList{"AT+SAVE=*,"} << "400,keepme,0ABC,2" << sidx;
        // Tried as often as the settings say (three times).
        QTest::newRow("store unanswered")
            << "mute:+SAVE" << QStringList{"+SGDT/0/0=400"} << QStringList{"--store"} << 1
            << "not stored" << sgdt400 + QStringList{"AT+SAVE=*,", "AT+SAVE=*,", "AT+SAVE=*,"}
            << "400,keepme,0ABC,2" << sidx;
        QTest::newRow("unpadded hex verifies and stores")
            << "unpadded" << QStringList{"+SGDT/0/2=00FF"} << QStringList{"--store"} << 0 << "ok"
            << QStringList{"AT+SGDT=*,345,keepme,00FF,2,", "AT+SAVE=*,"} << "345,keepme,00FF,2"
            << sidx;
        QTest::newRow("refused value without verify")
            << "refused:+SGDT:0" << QStringList{"+SGDT/0/0=400"} << QStringList{"--no-verify"} << 1
            << "differs" << sgdt400 << sgdt << sidx;
        QTest::newRow("comma in a value")
            << "" << QStringList{"+SGDT/0/1=a,b", "+SIDX/0/0=7"} << QStringList() << 1 << "failed"
            << QStringList() << sgdt << sidx;
        QTest::newRow("short answer and a file lacking the rest")
            << "short:+SGDT:2" << QStringList{"+SGDT/0/0=400"} << QStringList() << 1 << "failed"
            << QStringList() << sgdt << sidx;
    }
    void writeChangesOnlyWhatTheFileHolds() {
        QFETCH(QString, fault);
        QFETCH(QStringList, file);
        QFETCH(QStringList, options);
        QFETCH(int, exit);
        QFETCH(QString, result);
        QFETCH(QStringList, writes);
        QFETCH(QString, sgdt);
        QFETCH(QString, sidx);
        TCliBench bench;
        QVERIFY(bench.Start(1, kOpsProfile));
        TTrackerSim& sim = bench.Sim(0);
        SetUpFieldTracker(sim);
        SetFault(sim, fault);
        const QString path = bench.Path(QStringLiteral("part.zxml"));
        QVERIFY(WriteConfig(path, ValuesFile(file)));
        const TCliRun r =
            RunCli(bench.Common() + QStringList{"write", "--port", bench.Port(0), path} + options);
        QVERIFY2(r.Exit == exit, qPrintable(r.Out + r.Err));
        QVERIFY2(r.OutLines().last().startsWith(bench.Port(0) + ' ' + result + ' '),
                 qPrintable(r.Out));
        QCOMPARE(WriteLines(sim.ReceivedLines()), writes);
        QCOMPARE(Held(sim, QStringLiteral("+SGDT"), 1), sgdt);
        QCOMPARE(Held(sim, QStringLiteral("+SIDX"), 3), sidx);
        // Each value the tracker did not take is named on a line of its own.
        if (result == QLatin1String("differs"))
            QCOMPARE(r.OutLines().first(), QStringLiteral("+SGDT #1 \"Number\" sent=\"400\" "
                                                          "tracker=\"345\""));
    }

    // A read saves what the tracker sent and nothing in its place; a diff
    // and a write of that file take the tracker's values as it sends them.
    void readKeepsToWhatTheTrackerSent() {
        TCliBench bench;
        QVERIFY(bench.Start(1, kOpsProfile));
        TTrackerSim& sim = bench.Sim(0);
        SetUpFieldTracker(sim);
        sim.SetUnpaddedHex(true);
        const QString file = bench.Path(QStringLiteral("unit.zxml"));
        TCliRun r =
            RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        r = RunCli(bench.Common() + QStringList{"diff", "--port", bench.Port(0), file});
        QVERIFY2(r.Exit == 0 && r.OutLines().size() == 1, qPrintable(r.Out + r.Err));

        sim.SetShortAnswers(QStringLiteral("+SGDT"), 2);
        r = RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", file});
        QCOMPARE(r.Exit, 1);
        QVERIFY2(r.Out.contains(QStringLiteral(" partial ")), qPrintable(r.Out));
        QVERIFY2(r.Out.contains(QStringLiteral("incomplete: +SGDT (short answer)")),
                 qPrintable(r.Out));
        const QByteArray text = InflateAll(FileText(file));
        QVERIFY(text.contains("<parameter index=\"1\" enabled=\"1\">keepme</parameter>"));
        QVERIFY2(!text.contains("<parameter index=\"2\"") && !text.contains(">0010<"),
                 text.constData());

        // Written back, the fields it lacks stay as the tracker holds them.
        sim.SetShortAnswers(QStringLiteral("+SGDT"), 0);
        sim.SetUnpaddedHex(false);
        QVERIFY(sim.SetValue(QStringLiteral("+SGDT"), 0, 2, QStringLiteral("0DEF")));
        sim.ClearReceived();
        r = RunCli(bench.Common() + QStringList{"write", "--port", bench.Port(0), file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QCOMPARE(Held(sim, QStringLiteral("+SGDT"), 1), QStringLiteral("345,keepme,0DEF,2"));
    }

    // Settings without a password: the read works but the exit cannot be
    // sent; the run says so, and a later run with a password still gets in.
    void readWithoutPasswordThenAgain() {
        TCliBench bench;
        QVERIFY(bench.Start(1));
        TIniOptions o;
        o.Port = QStringLiteral("COM99");
        o.Password.clear();
        o.MasterPassword.clear();
        QVERIFY(WriteIni(bench.Dir.path(), o) && AddLanguage(bench.IniPath(), bench.Language));
        const QString file = bench.Path(QStringLiteral("unit.zxml"));
        const QStringList read{"read", "--port", bench.Port(0), "--out", file};
        TCliRun r = RunCli(bench.Common() + read);
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QVERIFY2(r.Out.contains(QStringLiteral("still in command mode")), qPrintable(r.Out));
        QVERIFY(bench.Sim(0).InCommandMode());

        r = RunCli(bench.Common() + read + QStringList{"--password", kUserPassword});
        QVERIFY2(r.Exit == 0 && !r.Out.contains(QStringLiteral("command mode")),
                 qPrintable(r.Out + r.Err));
        QVERIFY(!bench.Sim(0).InCommandMode());
    }

    void diffAfterChange() {
        TCliBench bench;
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        const QString file = bench.Path(QStringLiteral("a.zxml"));
        TCliRun r =
            RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        r = RunCli(bench.Common() + QStringList{"diff", "--port", bench.Port(0), file});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QCOMPARE(r.OutLines().size(), 1); // the result line alone

        const QString before = sim.Value(QStringLiteral("+SSRV"), 0, 1);
        QVERIFY(sim.SetValue(QStringLiteral("+SSRV"), 0, 1, QStringLiteral("31337")));
        r = RunCli(bench.Common() + QStringList{"diff", file, "--json", "--port", bench.Port(0)});
        QCOMPARE(r.Exit, 1);
        const QStringList lines = r.OutLines();
        QCOMPARE(lines.size(), 2);
        const QJsonObject d = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        QCOMPARE(d.value("command").toString(), QStringLiteral("+SSRV"));
        QCOMPARE(d.value("row").toInt(), 1);
        QCOMPARE(d.value("parameter").toString(), QStringLiteral("Порт"));
        QCOMPARE(d.value("file").toString(), before);
        QCOMPARE(d.value("tracker").toString(), QStringLiteral("31337"));
        const QJsonObject result = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        QCOMPARE(result.value("result").toString(), QStringLiteral("differs"));
        QCOMPARE(result.value("mismatches").toInt(), 1);

        // Two files: the tracker's new state against the old file.
        const QString file2 = bench.Path(QStringLiteral("b.zxml"));
        r = RunCli(bench.Common() + QStringList{"read", "--port", bench.Port(0), "--out", file2});
        QCOMPARE(r.Exit, 0);
        r = RunCli(bench.Common() + QStringList{"diff", file, file2});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.OutLines(),
                 QStringList{QStringLiteral("+SSRV #1 \"Порт\" a=\"%1\" b=\"31337\"").arg(before)});
        r = RunCli(bench.Common() + QStringList{"diff", file2, file2});
        QCOMPARE(r.Exit, 0);
        QVERIFY(r.Out.isEmpty());

        // Two files that differ only in a switch.
        const QString on = bench.Path(QStringLiteral("on.zxml"));
        const QString off = bench.Path(QStringLiteral("off.zxml"));
        const auto led = [](const char* enabled) {
            return ConfigLines(
                QStringLiteral("+SLED"),
                {QStringLiteral("    <parameter index=\"0\">2</parameter>"),
                 QStringLiteral("    <parameter index=\"1\" enabled=\"%1\">50</parameter>")
                     .arg(QLatin1String(enabled))});
        };
        QVERIFY(WriteConfig(on, led("1")));
        QVERIFY(WriteConfig(off, led("0")));
        r = RunCli(bench.Common() + QStringList{"diff", on, off});
        QCOMPARE(r.Exit, 1);
        QCOMPARE(r.OutLines(),
                 QStringList{QStringLiteral("+SLED #1 \"Яркость\" a=\"50\" b=\"(off) 50\"")});
    }

    void statusWithCount() {
        TCliBench bench;
        bench.Language = kRussian; // the status window's Russian captions
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        sim.SetStreamPeriod(100);
        const TCliRun r = RunCli(bench.Common() + QStringList{"status", "--port", bench.Port(0),
                                                              "--count", "3", "--json"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        const QStringList lines = r.OutLines();
        QCOMPARE(lines.size(), 4); // three reports and the result
        for (int i = 0; i < 3; ++i) {
            const QJsonObject o = QJsonDocument::fromJson(lines[i].toUtf8()).object();
            QCOMPARE(o.value("report").toString(), QStringLiteral("DPRM"));
            const QJsonObject first = o.value("fields").toArray().first().toObject();
            QCOMPARE(first.value("id").toString(), QStringLiteral("eDevName"));
            QCOMPARE(first.value("name").toString(), QStringLiteral("Модель"));
        }
        QVERIFY(!sim.Streaming());
        QVERIFY(sim.ReceivedLines().contains(
            QStringLiteral("AT+SDAD=%1,,0,,,,,,,,,,,").arg(QString::fromLatin1(kMasterPassword))));
        QVERIFY(!sim.InCommandMode());
    }

    // A report's fields come in the window's order, not the report's (the
    // navigation report starts with the time).
    void statusListsFieldsInTheWindowsOrder() {
        TCliBench bench;
        QVERIFY(bench.Start(1));
        bench.Sim(0).SetStreamPeriod(100);
        bench.Sim(0).UseInstallationStream();
        const TCliRun r = RunCli(bench.Common() + QStringList{"status", "--port", bench.Port(0),
                                                              "--count", "12", "--json"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        QStringList ids;
        for (const QString& line : r.OutLines()) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            if (o.value("report").toString() != "SNAV")
                continue;
            for (const QJsonValue& f : o.value("fields").toArray())
                ids << f.toObject().value("id").toString();
            break;
        }
        QCOMPARE(ids.mid(0, 4), (QStringList{"eLat", "eLon", "eSpeed", "eAlt"}));
        QVERIFY(ids.indexOf("eGPSTime") > ids.indexOf("eAzimuth"));
    }

    // Without a count a stream runs until it is stopped: by Ctrl+C, by a
    // dropped session (SIGHUP, which may come twice: from the terminal and
    // from the shell) or by a reader that has seen enough ("| head -n 3").
    // Each time the stream is stopped and command mode left; only a closed
    // output is no failure.
    void statusStops_data() {
        QTest::addColumn<QList<int>>("sent"); // signals; none: the reader goes away
        QTest::addColumn<int>("exit");
        QTest::newRow("Ctrl+C") << QList<int>{SIGINT} << 1;
        QTest::newRow("session dropped") << QList<int>{SIGHUP} << 1;
        QTest::newRow("hang-up twice") << QList<int>{SIGHUP, SIGHUP} << 1;
        QTest::newRow("output closed") << QList<int>{} << 0;
    }
    void statusStops() {
        QFETCH(QList<int>, sent);
        QFETCH(int, exit);
        TCliBench bench;
        QVERIFY(bench.Start(1));
        TTrackerSim& sim = bench.Sim(0);
        sim.SetStreamPeriod(100);
        const QStringList args =
            bench.Common() + QStringList{"status", "--port", bench.Port(0), "--json"};
        constexpr int kShownReports = 3;
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        if (sent.isEmpty()) {
            // The shell waits for the whole pipe: when it ends, so has the tool.
            p.setProgram(QStringLiteral("bash"));
            p.setArguments(QStringList{QStringLiteral("-c"),
                                       QStringLiteral("\"$0\" \"$@\" | head -n %1; echo "
                                                      "\"exit=${PIPESTATUS[0]}\" >&2")
                                           .arg(kShownReports),
                                       CliPath()} +
                           args);
            p.start();
        } else {
            StartCli(p, args);
            QVERIFY(WaitUntil([&] { return sim.Streaming(); }, 10000));
            QTest::qWait(300);
            for (const int signal : std::as_const(sent)) {
                // A process that is gone has no id: kill(0) would hit this test.
                const qint64 pid = p.processId();
                if (pid <= 0)
                    break;
                ::kill(pid_t(pid), signal);
                QTest::qWait(50);
            }
        }
        const TCliRun r = Finish(p, clock);
        const QStringList lines = r.OutLines();
        if (sent.isEmpty()) {
            QCOMPARE(r.Exit, 0);
            QVERIFY2(r.Err.contains(QStringLiteral("exit=%1").arg(exit)), qPrintable(r.Err));
            QCOMPARE(lines.size(), kShownReports);
            for (const QString& line : lines)
                QCOMPARE(QJsonDocument::fromJson(line.toUtf8()).object().value("report").toString(),
                         QStringLiteral("DPRM"));
        } else {
            QCOMPARE(r.Exit, exit);
            const QJsonObject result = QJsonDocument::fromJson(lines.last().toUtf8()).object();
            QCOMPARE(result.value("result").toString(), QStringLiteral("interrupted"));
        }
        QVERIFY(!sim.Streaming());
        QVERIFY(!sim.InCommandMode());
        const QStringList received = sim.ReceivedLines();
        QVERIFY(received.contains(
            QStringLiteral("AT+SDAD=%1,,0,,,,,,,,,,,").arg(QString::fromLatin1(kMasterPassword))));
        QVERIFY2(received.last().startsWith(QStringLiteral("AT+TEXT=")),
                 qPrintable(received.last()));
    }

    // The installation check: a fit unit ends early with 0; a fault (or a
    // key never turned when the check wants it) runs out the time and names
    // its criterion alone, with 1. Stream stopped, command mode left.
    void checkVerdict_data() {
        QTest::addColumn<int>("fault"); // ifCount: none
        QTest::addColumn<bool>("turnKey");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("failing"); // the criterion named; none: fit
        QTest::newRow("key turned") << int(ifCount) << true << QStringList{} << QString();
        QTest::newRow("bench without key")
            << int(ifCount) << false << QStringList{"--no-ignition"} << QString();
        QTest::newRow("key never turned")
            << int(ifCount) << false << QStringList{} << QStringLiteral("Зажигание");
        QTest::newRow("no fix") << int(ifNoFix) << true << QStringList{}
                                << QStringLiteral("Навигация");
    }
    void checkVerdict() {
        QFETCH(int, fault);
        QFETCH(bool, turnKey);
        QFETCH(QStringList, args);
        QFETCH(QString, failing);
        TCliBench bench;
        bench.Language = kRussian;
        QVERIFY(bench.Start(1) && bench.StreamInstallation(0, turnKey, fault));
        const QString port = bench.Port(0);
        const TCliRun r =
            RunCli(bench.Common() +
                   QStringList{"check", "--port", port, "--seconds", kCheckSeconds} + args);
        QVERIFY2(r.Exit == (failing.isEmpty() ? 0 : 1), qPrintable(r.Out + r.Err));
        const QStringList lines = r.OutLines();
        QCOMPARE(lines.size(), 1 + ckCount + 2); // identity, criteria, verdict, result
        for (int c = 0; c < ckCount; ++c) {
            const QString name = CriterionName(TCriterion(c));
            const bool off = c == ckIgnition && args.contains("--no-ignition");
            QVERIFY2(lines[1 + c].startsWith(port + ' ' + name + (off ? ": выключен (" : ": ")) &&
                         (off || lines[1 + c].contains(": норма (")) != (name == failing),
                     qPrintable(lines[1 + c]));
        }
        QCOMPARE(lines[1 + ckCount],
                 port + (failing.isEmpty() ? " Заключение: Годен" : " Заключение: Не годен"));
        QVERIFY2(failing.isEmpty() ? lines.last().startsWith(port + " ok ")
                                   : lines.last().startsWith(port + " unfit ") &&
                                         lines.last().contains("reason=\"" + failing + ": "),
                 qPrintable(lines.last()));
        QVERIFY(!bench.Sim(0).Streaming() && !bench.Sim(0).InCommandMode());
    }

    // --json: one object with the criteria, the verdict and the identity;
    // --report: a PDF drawn without a display, holding the IMEI, the verdict
    // and the vehicle.
    void checkReportAndJson() {
        TCliBench bench;
        bench.Language = kRussian;
        QVERIFY(bench.Start(1) && bench.StreamInstallation(0, false));
        const QString pdf = bench.Path("check.pdf");
        const TCliRun r =
            RunCli(bench.Common() + QStringList{"check", "--port", bench.Port(0), "--seconds",
                                                kCheckSeconds, "--no-ignition", "--json",
                                                "--report", pdf, "--plate", "А123ВС 77"});
        QVERIFY2(r.Exit == 0, qPrintable(r.Out + r.Err));
        const QStringList lines = r.OutLines();
        QCOMPARE(lines.size(), 2); // the check and the result
        const QJsonObject o = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        QCOMPARE(o.value("verdict").toString(), QStringLiteral("fit"));
        QCOMPARE(o.value("identity").toObject().value("imei").toString(), kImei);
        const QJsonArray criteria = o.value("criteria").toArray();
        QCOMPARE(criteria.size(), int(ckCount));
        QCOMPARE(criteria[ckIgnition].toObject().value("state").toString(), QStringLiteral("off"));
        const QString text = PdfText(pdf);
        for (const QString& part :
             {kImei, QStringLiteral("Заключение: Годен"), QStringLiteral("А123ВС 77")})
            QVERIFY2(text.contains(part), qPrintable(part + '\n' + text));
    }

    // Ctrl+C in the middle of a read: the exchange under way ends, command
    // mode is left, the status is 1. A silent tracker gives up at its time-out.
    void interruptAndSilence() {
        TCliBench bench;
        QVERIFY(bench.Start(2));
        bench.Sim(0).SetByteDelay(2);
        bench.Sim(1).SetSilent(true);
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        StartCli(p, bench.Common() + QStringList{"read", "--port", bench.Port(0), "--port",
                                                 bench.Port(1), "--out", bench.Path("{port}.zxml"),
                                                 "--connect-timeout", "2"});
        QVERIFY(p.waitForStarted());
        // Late enough for the silent one to have given up, early in the read.
        QVERIFY(WaitUntil([&] { return clock.elapsed() > 3000; }, 10000));
        QVERIFY(bench.Sim(0).InCommandMode());
        ::kill(pid_t(p.processId()), SIGINT);
        const TCliRun r = Finish(p, clock);
        QCOMPARE(r.Exit, 1);
        const QStringList out = r.OutLines();
        QCOMPARE(out.size(), 2);
        QVERIFY2(out[0].startsWith(bench.Port(0) + QStringLiteral(" interrupted")),
                 qPrintable(out[0]));
        QVERIFY2(out[1].startsWith(bench.Port(1) + QStringLiteral(" failed")), qPrintable(out[1]));
        QVERIFY(!bench.Sim(0).InCommandMode());
        QVERIFY(bench.Sim(0).ReceivedLines().last().startsWith(QStringLiteral("AT+TEXT=")));
        QVERIFY(!QFile::exists(bench.Path(QFileInfo(bench.Port(0)).fileName() + ".zxml")));
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
