/*
 * Provides fixed lists of first names, surnames and department names. Each list is a
 * function-local static QStringList, built from its literals on the first call, built only once
 * even when threads race to it, and kept until program exit, so callers may keep the returned
 * reference. The lists are read-only and their order never changes, so a given index always yields
 * the same name. The literals hold non-ASCII letters such as Đ, š and ć, so the compiler must read
 * the source as UTF-8 for QStringLiteral to store them correctly.
 */
#include "DemoNames.h"

const QStringList& DemoNames::maleFirstNames()
{
    // 28 names, so any index from 0 to 27 is valid.
    static const QStringList names = {
        QStringLiteral("Đorđe"),      QStringLiteral("Miloš"),  QStringLiteral("Nikola"),
        QStringLiteral("Stefan"),     QStringLiteral("Luka"),   QStringLiteral("Marko"),
        QStringLiteral("Dušan"),      QStringLiteral("Vuk"),    QStringLiteral("Nemanja"),
        QStringLiteral("Aleksandar"), QStringLiteral("Jovan"),  QStringLiteral("Petar"),
        QStringLiteral("Bojan"),      QStringLiteral("Živko"),  QStringLiteral("Čedomir"),
        QStringLiteral("Ljubiša"),    QStringLiteral("Dragan"), QStringLiteral("Zoran"),
        QStringLiteral("Goran"),      QStringLiteral("Srđan"),  QStringLiteral("Branislav"),
        QStringLiteral("Uroš"),       QStringLiteral("Filip"),  QStringLiteral("Lazar"),
        QStringLiteral("Radoš"),      QStringLiteral("Žarko"),  QStringLiteral("Nenad"),
        QStringLiteral("Slobodan"),
    };
    return names;
}

const QStringList& DemoNames::femaleFirstNames()
{
    // 24 names, four to a row.
    static const QStringList names = {
        QStringLiteral("Milica"),   QStringLiteral("Jelena"),   QStringLiteral("Ana"),     QStringLiteral("Marija"),
        QStringLiteral("Jovana"),   QStringLiteral("Tijana"),   QStringLiteral("Dragana"), QStringLiteral("Snežana"),
        QStringLiteral("Ivana"),    QStringLiteral("Kristina"), QStringLiteral("Anđela"),  QStringLiteral("Teodora"),
        QStringLiteral("Katarina"), QStringLiteral("Nataša"),   QStringLiteral("Željka"),  QStringLiteral("Sanja"),
        QStringLiteral("Ljiljana"), QStringLiteral("Biljana"),  QStringLiteral("Gordana"), QStringLiteral("Vesna"),
        QStringLiteral("Mirjana"),  QStringLiteral("Danica"),   QStringLiteral("Olivera"), QStringLiteral("Slađana"),
    };
    return names;
}

const QStringList& DemoNames::lastNames()
{
    // 36 surnames, all ending in -ić.
    static const QStringList names = {
        QStringLiteral("Petrović"),  QStringLiteral("Jovanović"),  QStringLiteral("Nikolić"),
        QStringLiteral("Marković"),  QStringLiteral("Đorđević"),   QStringLiteral("Stojanović"),
        QStringLiteral("Ilić"),      QStringLiteral("Stanković"),  QStringLiteral("Pavlović"),
        QStringLiteral("Milošević"), QStringLiteral("Popović"),    QStringLiteral("Savić"),
        QStringLiteral("Kovačević"), QStringLiteral("Živković"),   QStringLiteral("Todorović"),
        QStringLiteral("Šarić"),     QStringLiteral("Čolić"),      QStringLiteral("Lukić"),
        QStringLiteral("Bošković"),  QStringLiteral("Ćirić"),      QStringLiteral("Obradović"),
        QStringLiteral("Vuković"),   QStringLiteral("Tomić"),      QStringLiteral("Radovanović"),
        QStringLiteral("Mitrović"),  QStringLiteral("Gajić"),      QStringLiteral("Knežević"),
        QStringLiteral("Đukić"),     QStringLiteral("Simić"),      QStringLiteral("Stevanović"),
        QStringLiteral("Ranković"),  QStringLiteral("Mladenović"), QStringLiteral("Šećerović"),
        QStringLiteral("Janković"),  QStringLiteral("Zečević"),    QStringLiteral("Milenković"),
    };
    return names;
}

const QStringList& DemoNames::apostropheLastNames()
{
    // Four surnames, each holding an ASCII apostrophe, the character that delimits SQL string
    // literals. They are kept out of the main list so that choosing them is a separate decision.
    static const QStringList names = {
        QStringLiteral("D'Arco"),
        QStringLiteral("Dell'Orto"),
        QStringLiteral("D'Ambrosio"),
        QStringLiteral("O'Hara"),
    };
    return names;
}

const QStringList& DemoNames::departments()
{
    // Twelve departments. The last four names contain a space, so a department name cannot be
    // assumed to be one word.
    static const QStringList names = {
        QStringLiteral("Uprava"),
        QStringLiteral("Računovodstvo"),
        QStringLiteral("Proizvodnja"),
        QStringLiteral("Održavanje"),
        QStringLiteral("Magacin"),
        QStringLiteral("Obezbeđenje"),
        QStringLiteral("Prodaja"),
        QStringLiteral("Nabavka"),
        QStringLiteral("Kontrola kvaliteta"),
        QStringLiteral("Informacione tehnologije"),
        QStringLiteral("Pravna služba"),
        QStringLiteral("Ljudski resursi"),
    };
    return names;
}
