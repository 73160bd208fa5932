/*
 * Declares three records exchanged with the server: the login record, one order's footer and one
 * customer's order-state counters. Each derives from TransferRecord on itself and pairs a type
 * name and a field table with getter and setter pairs over private members. The proxy in
 * servermethodsclient.cpp sends a login record in its toJson object form and builds all three from
 * answers with fromJson. copyFrom gives an independent copy, which CopyLoginRecord and CallTarget
 * use so that a call never holds the session's own record.
 */
#pragma once

#include "server/transferrecord.h"

#include <QString>

// The login record: who is logged in, as which user type, for which customer, from which
// machine, and the program version the server knows. A copy goes with most server calls.
// MusteriTipi 1 and 2 are salespersons.
class TSonucBilgisi : public TransferRecord<TSonucBilgisi> {
public:
    // Type name with the "baglantiu." prefix that all three records here share; it is constexpr,
    // so it can be read without an object.
    static constexpr const char* kTypeName = "baglantiu.TSonucBilgisi";
    // Field table of the record, answered as a span of RecordField entries typed on this class;
    // copyFrom goes through copyFields and does not list the fields one by one.
    static std::span<const RecordField<TSonucBilgisi>> Fields();

    QString BILGISAYARID() const { return FBILGISAYARID; }
    void setBILGISAYARID(const QString& value) { FBILGISAYARID = value; }
    QString SaticiMail() const { return FSaticiMail; }
    void setSaticiMail(const QString& value) { FSaticiMail = value; }
    qint32 Sirano() const { return FSirano; }
    void setSirano(qint32 value) { FSirano = value; }
    QString CariAdi() const { return FCariAdi; }
    void setCariAdi(const QString& value) { FCariAdi = value; }
    QString SIFRE() const { return FSIFRE; }
    void setSIFRE(const QString& value) { FSIFRE = value; }
    qint32 SaticiNo() const { return FSaticiNo; }
    void setSaticiNo(qint32 value) { FSaticiNo = value; }
    qint32 CARINO() const { return FCARINO; }
    void setCARINO(qint32 value) { FCARINO = value; }
    qint32 AKTIF() const { return FAKTIF; }
    void setAKTIF(qint32 value) { FAKTIF = value; }
    QString Kullanicimail() const { return FKullanicimail; }
    void setKullanicimail(const QString& value) { FKullanicimail = value; }
    QString ADI() const { return FADI; }
    void setADI(const QString& value) { FADI = value; }
    QString SaticiTelefon() const { return FSaticiTelefon; }
    void setSaticiTelefon(const QString& value) { FSaticiTelefon = value; }
    QString carikod() const { return Fcarikod; }
    void setcarikod(const QString& value) { Fcarikod = value; }
    bool Varmi() const { return FVarmi; }
    void setVarmi(bool value) { FVarmi = value; }
    QString SaticiAdi() const { return FSaticiAdi; }
    void setSaticiAdi(const QString& value) { FSaticiAdi = value; }
    QString BilgiSayarAdi() const { return FBilgiSayarAdi; }
    void setBilgiSayarAdi(const QString& value) { FBilgiSayarAdi = value; }
    QString Disip() const { return FDisip; }
    void setDisip(const QString& value) { FDisip = value; }
    QString Icip() const { return FIcip; }
    void setIcip(const QString& value) { FIcip = value; }
    QString BilgisayarKullanici() const { return FBilgisayarKullanici; }
    void setBilgisayarKullanici(const QString& value) { FBilgisayarKullanici = value; }
    qint32 MusteriTipi() const { return FMusteriTipi; }
    void setMusteriTipi(qint32 value) { FMusteriTipi = value; }
    qint32 Version() const { return FVersion; }
    void setVersion(qint32 value) { FVersion = value; }

    // Copies every field of source into this record through the setters.
    void copyFrom(const TSonucBilgisi& source) { copyFields(source); }

    // Defaulted equality compares every member in declaration order, with strings compared
    // exactly. Two login records therefore differ if even FSIFRE or FVersion differs, and two
    // default-constructed records compare equal.
    friend bool operator==(const TSonucBilgisi&, const TSonucBilgisi&) = default;

private:
    // Text fields start empty and stay empty until a setter fills them.
    QString FBILGISAYARID;
    QString FSaticiMail;
    // The numeric ids start at 0, as do FSaticiNo, FCARINO and FAKTIF below, and FVarmi starts
    // false.
    qint32 FSirano = 0;
    QString FCariAdi;
    QString FSIFRE;
    qint32 FSaticiNo = 0;
    qint32 FCARINO = 0;
    qint32 FAKTIF = 0;
    QString FKullanicimail;
    QString FADI;
    QString FSaticiTelefon;
    QString Fcarikod;
    bool FVarmi = false;
    QString FSaticiAdi;
    QString FBilgiSayarAdi;
    QString FDisip;
    QString FIcip;
    QString FBilgisayarKullanici;
    // FMusteriTipi and FVersion default to 1, not 0. A record that was never filled therefore
    // already reads as type 1, which the class comment counts as a salesperson.
    qint32 FMusteriTipi = 1;
    qint32 FVersion = 1;
};

// The footer of one order: messages, status, carrier and delivery kinds.
class TSiparisDipAyrinti : public TransferRecord<TSiparisDipAyrinti> {
public:
    static constexpr const char* kTypeName = "baglantiu.TSiparisDipAyrinti";
    static std::span<const RecordField<TSiparisDipAyrinti>> Fields();

    QString SizinMesaj() const { return FSizinMesaj; }
    void setSizinMesaj(const QString& value) { FSizinMesaj = value; }
    QString Durumu() const { return FDurumu; }
    void setDurumu(const QString& value) { FDurumu = value; }
    QString Veren() const { return FVeren; }
    void setVeren(const QString& value) { FVeren = value; }
    QString Kargo() const { return FKargo; }
    void setKargo(const QString& value) { FKargo = value; }
    QString BizimMesaj() const { return FBizimMesaj; }
    void setBizimMesaj(const QString& value) { FBizimMesaj = value; }
    QString TeslimCinsi() const { return FTeslimCinsi; }
    void setTeslimCinsi(const QString& value) { FTeslimCinsi = value; }
    QString KargoCinsi() const { return FKargoCinsi; }
    void setKargoCinsi(const QString& value) { FKargoCinsi = value; }
    QString SaticiNotu() const { return FSaticiNotu; }
    void setSaticiNotu(const QString& value) { FSaticiNotu = value; }

    // Copies every field of source into this record through the setters.
    void copyFrom(const TSiparisDipAyrinti& source) { copyFields(source); }

    // Memberwise equality over the eight strings: two footers are equal only when every text
    // matches exactly, including letter case.
    friend bool operator==(const TSiparisDipAyrinti&, const TSiparisDipAyrinti&) = default;

private:
    // All eight fields are QString and start empty, so a footer field that was never set reads as
    // empty text.
    QString FSizinMesaj;
    QString FDurumu;
    QString FVeren;
    QString FKargo;
    QString FBizimMesaj;
    QString FTeslimCinsi;
    QString FKargoCinsi;
    QString FSaticiNotu;
};

// Order-state counters of one customer, shown on the customer selection buttons.
class TTusSonuclari : public TransferRecord<TTusSonuclari> {
public:
    static constexpr const char* kTypeName = "baglantiu.TTusSonuclari";
    static std::span<const RecordField<TTusSonuclari>> Fields();

    qint32 Alindi() const { return FAlindi; }
    void setAlindi(qint32 value) { FAlindi = value; }
    qint32 Onaylandi() const { return FOnaylandi; }
    void setOnaylandi(qint32 value) { FOnaylandi = value; }
    qint32 ParcaliHazirlandi() const { return FParcaliHazirlandi; }
    void setParcaliHazirlandi(qint32 value) { FParcaliHazirlandi = value; }
    qint32 SevkEdildi() const { return FSevkEdildi; }
    void setSevkEdildi(qint32 value) { FSevkEdildi = value; }
    qint32 Hazirlandi() const { return FHazirlandi; }
    void setHazirlandi(qint32 value) { FHazirlandi = value; }
    qint32 Goruldu() const { return FGoruldu; }
    void setGoruldu(qint32 value) { FGoruldu = value; }

    // Copies every field of source into this record through the setters.
    void copyFrom(const TTusSonuclari& source) { copyFields(source); }

    // Two counter records are equal only when all six counters match.
    friend bool operator==(const TTusSonuclari&, const TTusSonuclari&) = default;

private:
    // Every counter starts at 0, so a record that has not been filled shows zero for each state.
    qint32 FAlindi = 0;
    qint32 FOnaylandi = 0;
    qint32 FParcaliHazirlandi = 0;
    qint32 FSevkEdildi = 0;
    qint32 FHazirlandi = 0;
    qint32 FGoruldu = 0;
};
