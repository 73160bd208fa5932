/*
 * Defines the field tables of the three transfer records. Each Fields() returns a span over a
 * function-local static constexpr array. In that array every FieldEntry pairs a getter and a
 * setter with a name that matches the private member's name. Because the arrays are static, the
 * spans stay valid for the whole program.
 */
#include "server/customerrecords.h"

std::span<const RecordField<TMobilCariBilgisi>> TMobilCariBilgisi::Fields()
{
    using R = TMobilCariBilgisi;
    // The entries follow the declaration order of the members, 30 in all; a member added to the
    // class but not listed here is not in the span.
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::BILGISAYARID, &R::setBILGISAYARID>("FBILGISAYARID"),
        FieldEntry<&R::SEHIR, &R::setSEHIR>("FSEHIR"),
        FieldEntry<&R::FAX1, &R::setFAX1>("FFAX1"),
        FieldEntry<&R::SATICIMAIL, &R::setSATICIMAIL>("FSATICIMAIL"),
        FieldEntry<&R::SATICIADI, &R::setSATICIADI>("FSATICIADI"),
        FieldEntry<&R::CARIADI, &R::setCARIADI>("FCARIADI"),
        FieldEntry<&R::EMAIL, &R::setEMAIL>("FEMAIL"),
        FieldEntry<&R::VERGIDAIRESI, &R::setVERGIDAIRESI>("FVERGIDAIRESI"),
        FieldEntry<&R::YETKILI, &R::setYETKILI>("FYETKILI"),
        FieldEntry<&R::AltGrup, &R::setAltGrup>("FAltGrup"),
        FieldEntry<&R::TEL2, &R::setTEL2>("FTEL2"),
        FieldEntry<&R::SIFRE, &R::setSIFRE>("FSIFRE"),
        FieldEntry<&R::GSM, &R::setGSM>("FGSM"),
        FieldEntry<&R::TEL1, &R::setTEL1>("FTEL1"),
        FieldEntry<&R::ADRES2, &R::setADRES2>("FADRES2"),
        FieldEntry<&R::TLBORC, &R::setTLBORC>("FTLBORC"),
        FieldEntry<&R::TLALACAK, &R::setTLALACAK>("FTLALACAK"),
        FieldEntry<&R::ADRES1, &R::setADRES1>("FADRES1"),
        FieldEntry<&R::ULKE, &R::setULKE>("FULKE"),
        FieldEntry<&R::AnaGrup, &R::setAnaGrup>("FAnaGrup"),
        FieldEntry<&R::CARINO, &R::setCARINO>("FCARINO"),
        FieldEntry<&R::TLBAKIYE, &R::setTLBAKIYE>("FTLBAKIYE"),
        FieldEntry<&R::VERGINO, &R::setVERGINO>("FVERGINO"),
        FieldEntry<&R::MAIL, &R::setMAIL>("FMAIL"),
        FieldEntry<&R::OzelKod, &R::setOzelKod>("FOzelKod"),
        FieldEntry<&R::KULLANICIADI, &R::setKULLANICIADI>("FKULLANICIADI"),
        FieldEntry<&R::SATICITELEFON, &R::setSATICITELEFON>("FSATICITELEFON"),
        FieldEntry<&R::CARIKOD, &R::setCARIKOD>("FCARIKOD"),
        FieldEntry<&R::FAX2, &R::setFAX2>("FFAX2"),
        FieldEntry<&R::ILCE, &R::setILCE>("FILCE"),
    };
    return fields;
}

std::span<const RecordField<TAcilisEkran>> TAcilisEkran::Fields()
{
    using R = TAcilisEkran;
    // Four entries, one for each member of TAcilisEkran.
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::SiraNo, &R::setSiraNo>("FSiraNo"),
        FieldEntry<&R::Resim, &R::setResim>("FResim"),
        FieldEntry<&R::Baslik, &R::setBaslik>("FBaslik"),
        FieldEntry<&R::Arama, &R::setArama>("FArama"),
    };
    return fields;
}

std::span<const RecordField<TAcilisEkranlariki>> TAcilisEkranlariki::Fields()
{
    using R = TAcilisEkranlariki;
    static constexpr RecordField<R> fields[] = {
        FieldEntry<&R::Ekranlar, &R::setEkranlar>("FEkranlar"),
    };
    return fields;
}
