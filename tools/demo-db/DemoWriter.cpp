/*
 * Writes a generated DemoData in two independent forms: a script that streams every table's rows
 * through CopyWriter, and a tree of JPEG files for the checkpoint photos. writeScript drives
 * CopyWriter in a fixed sequence. It sends one statement, then for each table calls begin with the
 * table and its column list. Each row is a chain of field or bytes calls closed by nextRow, and a
 * closing statement and finish end the script. A row's values must follow the order of its column
 * list. writePhotoFolder only touches the file system.
 */
#include "DemoWriter.h"

#include "CopyWriter.h"

#include <QDir>
#include <QFile>

bool DemoWriter::writeScript(const DemoData& data, QIODevice* out)
{
    CopyWriter copy(out);
    // This is sent first, so the server decodes the accented letters of the names and departments
    // as UTF-8.
    copy.statement(QStringLiteral("set client_encoding = 'UTF8';"));

    // Tables are written so that a table whose ids other rows carry comes first. For example,
    // departments come before employees, and employees before card assignments. Activities,
    // terminals and doors come before the door assignments and registrations that refer to them.
    copy.begin(QStringLiteral("Sektor"), {QStringLiteral("IDSektora"), QStringLiteral("NazivSektora")});
    for (const DemoDepartment& d : data.departments) {
        copy.field(qint64(d.id)).field(d.name);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("Zaposleni"),
               {QStringLiteral("IDZaposlenog"), QStringLiteral("Ime"), QStringLiteral("Prezime"),
                QStringLiteral("IDSektora"), QStringLiteral("Fotografija")});
    for (const DemoEmployee& e : data.employees) {
        // Ids are widened to qint64 before field(). The portrait goes through bytes() as raw data
        // rather than text.
        copy.field(qint64(e.id)).field(e.firstName).field(e.lastName).field(qint64(e.departmentId)).bytes(e.photo);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("tblMediaIDHist"), {QStringLiteral("IDNo"), QStringLiteral("IDZaposlenog"),
                                                  QStringLiteral("VaziOd"), QStringLiteral("VaziDo")});
    for (const DemoAssignment& a : data.assignments) {
        copy.field(a.mediaId).field(qint64(a.employeeId)).field(a.validFrom).field(a.validTo);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("LogickaAktivnost"),
               {QStringLiteral("IDLogickeAktivnosti"), QStringLiteral("OpisLogAkt")});
    for (const DemoCode& c : data.activities) {
        copy.field(qint64(c.id)).field(c.text);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("Terminal"), {QStringLiteral("IDTerminala"), QStringLiteral("OpisTerminala")});
    for (const DemoTerminal& t : data.terminals) {
        copy.field(t.id).field(t.text);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("tblDoors"), {QStringLiteral("IDVrata"), QStringLiteral("NazivVrata")});
    for (const DemoCode& d : data.doors) {
        copy.field(qint64(d.id)).field(d.text);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("tblDoorsDet"), {QStringLiteral("IDTerminala"), QStringLiteral("IDHACT"),
                                               QStringLiteral("VaziOd"), QStringLiteral("IDVrata")});
    for (const DemoDoorAssignment& d : data.doorAssignments) {
        copy.field(d.terminalId).field(qint64(d.eventCode)).field(d.validFrom).field(qint64(d.doorId));
        copy.nextRow();
    }
    copy.begin(QStringLiteral("tblReg"),
               {QStringLiteral("TerminalskoVremeRegistracije"), QStringLiteral("IDNo"), QStringLiteral("IDHACT"),
                QStringLiteral("IDLogickeAktivnosti"), QStringLiteral("IDTerminala")});
    for (const DemoRegistration& r : data.registrations) {
        copy.field(r.time).field(r.card).field(r.eventCode).field(r.activityId).field(r.terminalId);
        copy.nextRow();
    }
    copy.begin(QStringLiteral("tblCheckPointImages"),
               {QStringLiteral("CardNo"), QStringLiteral("RegDateTime"), QStringLiteral("Picture")});
    for (const DemoCheckpointPhoto& p : data.checkpointPhotos) {
        copy.field(p.card).field(p.minute).bytes(p.jpeg);
        copy.nextRow();
    }
    // Refreshes the planner statistics after the bulk load. The result of finish() is the only
    // success signal this method returns.
    copy.statement(QStringLiteral("analyze;"));
    return copy.finish();
}

bool DemoWriter::writePhotoFolder(const DemoData& data, const QString& folder, QString* error)
{
    const QDir root(folder);
    for (const DemoCheckpointPhoto& p : data.checkpointPhotos) {
        const QString day = p.minute.toString(QStringLiteral("yyyy-MM-dd"));
        // The seconds are a literal 00 because a photo is keyed by its minute. For example, a
        // photo of card C at 08:07 becomes <day>/<yyyyMMdd>-080700-C.jpg. Two photos of one card
        // in the same minute get the same name, and Truncate makes the later one replace the
        // earlier.
        const QString name = p.minute.toString(QStringLiteral("yyyyMMdd-HHmm00-")) + p.card + QStringLiteral(".jpg");
        QFile file(root.filePath(day + QLatin1Char('/') + name));
        // The steps run in order and stop at the first failure: create the day folder (mkpath also
        // succeeds when it already exists), open the file, write every byte, then flush. The QFile
        // closes when it leaves scope at the end of each iteration.
        if (!root.mkpath(day) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(p.jpeg) != p.jpeg.size() || !file.flush()) {
            if (error)
                *error = file.fileName() + QStringLiteral(": ") + file.errorString();
            // Stops at the first failure, and the files already written stay on disk.
            return false;
        }
    }
    // With no photos nothing is created, not even the root folder, and the result is true.
    return true;
}
