#pragma once

#include <QString>
#include <QStringList>

enum TRegisterKind { rkSqlite, rkPostgres };

// Where the tracker register lives: an SQLite file of this computer or one
// PostgreSQL database shared by the benches of a workshop.
struct TRegisterLocation {
    TRegisterKind Kind = rkSqlite;
    QString FilePath; // SQLite
    // PostgreSQL. Empty fields (and Port -1) are left to libpq's defaults; an
    // empty password is never set, so PGPASSWORD and ~/.pgpass apply.
    QString Scheme = QStringLiteral("postgresql");
    QString Host;
    int Port = -1;
    QString User;
    QString Password;
    QString DatabaseName;
    // Further libpq keywords from the URL's query, as "key=value" ready for
    // the connection string (sslmode=require, application_name=...).
    QStringList Options;

    bool Shared() const { return Kind == rkPostgres; }
    // The form for messages and logs: a password is shown as "*".
    QString Display() const;
};

constexpr char kRegisterFileName[] = "register.sqlite";
constexpr char kRegisterDataSubfolder[] = "velmora";

// The value of "[Register] Database=" or --register: a plain path is an
// SQLite file; postgresql://user[:password]@host[:port]/dbname (also
// postgres://, with libpq keywords as query items) a PostgreSQL database.
// False with a message for anything else; the message never holds the
// password.
bool ParseRegisterLocation(const QString& text, TRegisterLocation& location, QString& error);

TRegisterLocation SqliteLocation(const QString& filePath);

// Installed: <userDataRoot>/velmora/register.sqlite (userDataRoot is the XDG
// data folder, ~/.local/share); portable: beside the executable.
QString DefaultRegisterFile(bool installed, const QString& programFolder,
                            const QString& userDataRoot);
// The running program's default register file.
QString ProgramRegisterFile();
