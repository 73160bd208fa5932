/*
 * Lists, for each of three record types, the fields it has on the server: each entry ties a
 * member's getter and setter to the field's name there. Each name is the member's name with an F
 * in front, keeping its case exactly. Each list is a static constexpr array, built once and handed
 * out as a span.
 */
#include "server/records.h"

// Twenty fields; a member of TSonucBilgisi without an entry here is not part of this field list.
std::span<const RecordField<TSonucBilgisi>> TSonucBilgisi::Fields()
{
    using R = TSonucBilgisi;
    // FieldEntry takes the getter and setter as template arguments, so the table is fixed at
    // compile time. Names keep the member's own case, as Fcarikod and FBilgiSayarAdi show.
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::BILGISAYARID, &R::setBILGISAYARID>("FBILGISAYARID"),
        FieldEntry<&R::SaticiMail, &R::setSaticiMail>("FSaticiMail"),
        FieldEntry<&R::Sirano, &R::setSirano>("FSirano"),
        FieldEntry<&R::CariAdi, &R::setCariAdi>("FCariAdi"),
        FieldEntry<&R::SIFRE, &R::setSIFRE>("FSIFRE"),
        FieldEntry<&R::SaticiNo, &R::setSaticiNo>("FSaticiNo"),
        FieldEntry<&R::CARINO, &R::setCARINO>("FCARINO"),
        FieldEntry<&R::AKTIF, &R::setAKTIF>("FAKTIF"),
        FieldEntry<&R::Kullanicimail, &R::setKullanicimail>("FKullanicimail"),
        FieldEntry<&R::ADI, &R::setADI>("FADI"),
        FieldEntry<&R::SaticiTelefon, &R::setSaticiTelefon>("FSaticiTelefon"),
        FieldEntry<&R::carikod, &R::setcarikod>("Fcarikod"),
        FieldEntry<&R::Varmi, &R::setVarmi>("FVarmi"),
        FieldEntry<&R::SaticiAdi, &R::setSaticiAdi>("FSaticiAdi"),
        FieldEntry<&R::BilgiSayarAdi, &R::setBilgiSayarAdi>("FBilgiSayarAdi"),
        FieldEntry<&R::Disip, &R::setDisip>("FDisip"),
        FieldEntry<&R::Icip, &R::setIcip>("FIcip"),
        FieldEntry<&R::BilgisayarKullanici, &R::setBilgisayarKullanici>("FBilgisayarKullanici"),
        FieldEntry<&R::MusteriTipi, &R::setMusteriTipi>("FMusteriTipi"),
        FieldEntry<&R::Version, &R::setVersion>("FVersion"),
    };
    // The array is static, so the span returned here stays valid for the whole run.
    return fields;
}

// The eight fields of TSiparisDipAyrinti, named the same way.
std::span<const RecordField<TSiparisDipAyrinti>> TSiparisDipAyrinti::Fields()
{
    using R = TSiparisDipAyrinti;
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::SizinMesaj, &R::setSizinMesaj>("FSizinMesaj"),
        FieldEntry<&R::Durumu, &R::setDurumu>("FDurumu"),
        FieldEntry<&R::Veren, &R::setVeren>("FVeren"),
        FieldEntry<&R::Kargo, &R::setKargo>("FKargo"),
        FieldEntry<&R::BizimMesaj, &R::setBizimMesaj>("FBizimMesaj"),
        FieldEntry<&R::TeslimCinsi, &R::setTeslimCinsi>("FTeslimCinsi"),
        FieldEntry<&R::KargoCinsi, &R::setKargoCinsi>("FKargoCinsi"),
        FieldEntry<&R::SaticiNotu, &R::setSaticiNotu>("FSaticiNotu"),
    };
    return fields;
}

// The six fields of TTusSonuclari, following the same rule.
std::span<const RecordField<TTusSonuclari>> TTusSonuclari::Fields()
{
    using R = TTusSonuclari;
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::Alindi, &R::setAlindi>("FAlindi"),
        FieldEntry<&R::Onaylandi, &R::setOnaylandi>("FOnaylandi"),
        FieldEntry<&R::ParcaliHazirlandi, &R::setParcaliHazirlandi>("FParcaliHazirlandi"),
        FieldEntry<&R::SevkEdildi, &R::setSevkEdildi>("FSevkEdildi"),
        FieldEntry<&R::Hazirlandi, &R::setHazirlandi>("FHazirlandi"),
        FieldEntry<&R::Goruldu, &R::setGoruldu>("FGoruldu"),
    };
    // Like the two lists above, this span points into static storage and never dangles.
    return fields;
}
