-- The Holmbrak access-control schema, as far as the program's queries use it (PostgreSQL).
--
-- Card numbers: a registration carries the card's 8 characters; a medium's IDNo carries 16
-- (6 leading, the 8 of the card, 2 trailing), so that right(left(IDNo, 14), 8) and
-- left(right(IDNo, 10), 8) both give the card.

create table Sektor (
    IDSektora    integer primary key,
    NazivSektora varchar(100)
);

create table Zaposleni (
    IDZaposlenog integer primary key,
    Ime          varchar(50),
    Prezime      varchar(50),
    IDSektora    integer references Sektor (IDSektora),
    Fotografija  bytea
);
create index zaposleni_prezime on Zaposleni (Prezime);

-- Which employee held which medium when: VaziOd inclusive, VaziDo exclusive, NULL open-ended.
create table tblMediaIDHist (
    IDMediaHist  serial primary key,
    IDNo         varchar(20) not null,
    IDZaposlenog integer references Zaposleni (IDZaposlenog),
    VaziOd       timestamp not null,
    VaziDo       timestamp
);
create index mediaidhist_card on tblMediaIDHist ((right(left(ltrim(rtrim(IDNo)), 14), 8)), VaziOd);
create index mediaidhist_card_photo on tblMediaIDHist ((left(right(IDNo, 10), 8)), VaziOd);

create view viewMediaIDHist as
    select h.IDNo, h.VaziOd, h.VaziDo, z.Prezime, z.Ime, z.IDZaposlenog, z.IDSektora, s.NazivSektora
      from tblMediaIDHist h
      left join Zaposleni z on z.IDZaposlenog = h.IDZaposlenog
      left join Sektor s on s.IDSektora = z.IDSektora;

create table LogickaAktivnost (
    IDLogickeAktivnosti integer primary key,
    OpisLogAkt          varchar(100)
);

-- Terminal ids are texts: "99" and "-10" are manual entries, and so is any id beginning with "M".
create table Terminal (
    IDTerminala   varchar(10) primary key,
    OpisTerminala varchar(100)
);

create table tblDoors (
    IDVrata    integer primary key,
    NazivVrata varchar(100)
);

-- The door of a terminal and event code from VaziOd on, until a later row replaces it.
create table tblDoorsDet (
    IDTerminala varchar(10) not null,
    IDHACT      integer not null,
    VaziOd      timestamp not null,
    IDVrata     integer references tblDoors (IDVrata),
    primary key (IDTerminala, IDHACT, VaziOd)
);

-- Registrations; IDHACT 15 is an event without a person (sensor, alarm), NULL an unknown code.
create table tblReg (
    IDReg                        bigserial primary key,
    TerminalskoVremeRegistracije timestamp not null,
    IDNo                         varchar(20),
    IDHACT                       integer,
    IDLogickeAktivnosti          integer,
    IDTerminala                  varchar(10)
);
create index tblreg_time on tblReg (TerminalskoVremeRegistracije);

-- Checkpoint photos, one per card and minute (seconds 00).
create table tblCheckPointImages (
    CardNo      varchar(20) not null,
    RegDateTime timestamp not null,
    Picture     bytea,
    primary key (CardNo, RegDateTime)
);
-- JPEG data does not compress: kept as it is, the load spends no time trying.
alter table tblCheckPointImages alter column Picture set storage external;
