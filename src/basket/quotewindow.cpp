/*
 * Prepares a price quote for a customer from basket lines and saves it as a PDF. The constructor
 * builds the form above the grid, the per-line markup row below it and the save button. It then
 * loads the user's last markup and validity, starts loadFirm and calls reprice. reprice turns
 * state into display: it filters m_all by m_selected into m_shown, keeps each shown line's place
 * in m_all in m_shownIndex, prices m_shown into m_priced, and rebuilds the grid and totals. The
 * per-line buttons edit m_all through the focused row's SIRA and then reprice; document and the
 * save read m_shown, m_priced, the form and the firm fields.
 */
#include "basket/quotewindow.h"

#include "frame/documentfiles.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datatable.h"
#include "platform/format/formatfloat.h"
#include "platform/os/folders.h"
#include "platform/os/inifile.h"
#include "platform/widgets/messagedialog.h"
#include "server/records.h"
#include "server/background.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;

// SIRA stays hidden: reprice fills it with the row's position in m_shown, which focusedLine reads
// back to find the line.
const ColumnRow kQuoteColumns[] = {
    {"KOD", "Kod", kShown, 2},
    {"ADI", "Açıklama", kShown, 5, DisplayKind::WrappedText},
    {"MARKA", "Marka", kShown, 2},
    {"ADET", "Adet", kShown, 1},
    {"KAR", "Kâr %", kShown, 1},
    {"BIRIMFIYAT", "Birim Fiyat", kShown, 2},
    {"TUTAR", "Tutar", kShown, 2},
    {"SIRA", "", kHidden},
};

// The keys inside this section carry the user's name (settingsKey), so each user keeps their own
// markup and validity.
const QString kSettingsSection = QStringLiteral("teklif");

QString SettingsFile()
{
    // The constructor reads this file, and onSavePdfClicked writes it back only after a quote has
    // been saved.
    return QDir(folders::AppDataFolder()).filePath(QStringLiteral("ayar.ini"));
}

// Used for both the quote's markup and the per-line one: 0 to 1000 with two decimals, and the
// program's locale, so the decimal separator follows CurrentLocale.
QDoubleSpinBox* PercentBox(const QString& name, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setLocale(CurrentLocale());
    box->setRange(0, 1000);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" %"));
    box->setFixedWidth(110);
    return box;
}

} // namespace

QuoteWindow::QuoteWindow(Session& session, std::vector<QuoteLine> lines, std::vector<bool> selected, QWidget* parent)
    : GridWindow(session, QStringLiteral("teklif"), QStringLiteral("Teklif Hazırla"), parent), m_all(std::move(lines)),
      m_selected(std::move(selected))
{
    // Gives every line a selection flag so reprice can index m_selected by any line of m_all.
    // Missing flags count as selected and surplus ones are dropped; for example, 3 lines with
    // flags {false} become {false, true, true}.
    m_selected.resize(m_all.size(), true);
    GridOptions options;
    options.showFooter = true;
    setUpGrid(QStringLiteral("quoteGrid"), QStringLiteral("teklifsatirlari"), MakeColumnTable(kQuoteColumns), options,
              {{QStringLiteral("KOD"), FooterSummary::Kind::Count},
               {QStringLiteral("ADET"), FooterSummary::Kind::Sum, QStringLiteral("#,##0")},
               {QStringLiteral("TUTAR"), FooterSummary::Kind::Sum}});

    auto* form = new QWidget(this);
    auto* columns = new QHBoxLayout(form);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QFormLayout;
    customerBox = new QLineEdit(form);
    customerBox->setObjectName(QStringLiteral("customerBox"));
    phoneBox = new QLineEdit(form);
    phoneBox->setObjectName(QStringLiteral("phoneBox"));
    validityBox = new QSpinBox(form);
    validityBox->setObjectName(QStringLiteral("validityBox"));
    validityBox->setRange(1, 365);
    validityBox->setSuffix(QStringLiteral(" gün"));
    validityBox->setFixedWidth(110);
    left->addRow(QStringLiteral("Müşteri Adı:"), customerBox);
    left->addRow(QStringLiteral("Telefon:"), phoneBox);
    left->addRow(QStringLiteral("Geçerlilik:"), validityBox);
    columns->addLayout(left, 2);

    auto* middle = new QFormLayout;
    marginBox = PercentBox(QStringLiteral("marginBox"), form);
    vatIncludedBox = new QCheckBox(QStringLiteral("Fiyatlar KDV dahil"), form);
    vatIncludedBox->setObjectName(QStringLiteral("vatIncludedBox"));
    vatIncludedBox->setChecked(true);
    selectedOnlyBox = new QCheckBox(QStringLiteral("Yalnız seçili satırlar"), form);
    selectedOnlyBox->setObjectName(QStringLiteral("selectedOnlyBox"));
    // The filter box is ticked and usable only for a partial selection. With none or all lines
    // selected it stays off and all lines are quoted. With 4 lines and 2 selected, it starts
    // ticked and the quote holds those 2.
    const bool someSelected = std::count(m_selected.begin(), m_selected.end(), true) > 0;
    const bool allSelected = std::count(m_selected.begin(), m_selected.end(), false) == 0;
    selectedOnlyBox->setChecked(someSelected && !allSelected);
    selectedOnlyBox->setEnabled(someSelected && !allSelected);
    middle->addRow(QStringLiteral("Kâr Oranı:"), marginBox);
    middle->addRow(vatIncludedBox);
    middle->addRow(selectedOnlyBox);
    columns->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Not:"), form));
    notesBox = new QPlainTextEdit(form);
    notesBox->setObjectName(QStringLiteral("notesBox"));
    notesBox->setAccessibleName(QStringLiteral("Not"));
    notesBox->setTabChangesFocus(true);
    notesBox->setFixedHeight(70);
    right->addWidget(notesBox);
    columns->addLayout(right, 2);
    addAboveGrid(form);
    // The form's captions name their boxes for screen readers.
    for (QFormLayout* layout : {left, middle}) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            // Rows added with a single widget (the two check boxes) have no label item, so itemAt
            // gives null and widget() is not called on it.
            auto* caption = qobject_cast<QLabel*>(layout->itemAt(row, QFormLayout::LabelRole)
                                                      ? layout->itemAt(row, QFormLayout::LabelRole)->widget()
                                                      : nullptr);
            // Only rows with both a caption and a field get a buddy, so the check box rows are
            // skipped.
            if (QLayoutItem* field = layout->itemAt(row, QFormLayout::FieldRole); caption && field)
                caption->setBuddy(field->widget());
        }
    }

    auto* lineRow = new QWidget(this);
    auto* lineLayout = new QHBoxLayout(lineRow);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    auto* lineCaption = new QLabel(QStringLiteral("Seçili satırın kârı:"), lineRow);
    lineMarginBox = PercentBox(QStringLiteral("lineMarginBox"), lineRow);
    lineCaption->setBuddy(lineMarginBox);
    applyToLineButton = NewWindowButton(QStringLiteral("applyToLineButton"), QStringLiteral("Satıra Uygula"), lineRow);
    overallMarginButton = NewWindowButton(QStringLiteral("overallMarginButton"), QStringLiteral("Genel Kâr"), lineRow);
    totalsLabel = new QLabel(lineRow);
    totalsLabel->setObjectName(QStringLiteral("totalsLabel"));
    totalsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineLayout->addWidget(lineCaption);
    lineLayout->addWidget(lineMarginBox);
    lineLayout->addWidget(applyToLineButton);
    lineLayout->addWidget(overallMarginButton);
    lineLayout->addWidget(totalsLabel, 1);
    addBelowGrid(lineRow);

    savePdfButton = addButton(QStringLiteral("savePdfButton"), QStringLiteral("PDF Kaydet"));
    grid()->installEventFilter(this);

    // The last markup and validity of this user.
    const IniFile ini(SettingsFile());
    // Values are stored as text, defaulting to 20 and 7 when a key is missing. Text that does not
    // parse reads as 0: the markup box takes 0, while the validity box clamps it to its minimum of
    // 1 day.
    marginBox->setValue(ini.readString(kSettingsSection, settingsKey("kar"), QStringLiteral("20")).toDouble());
    validityBox->setValue(ini.readString(kSettingsSection, settingsKey("gecerlilik"), QStringLiteral("7")).toInt());

    // The signals are connected after the stored values are set, so loading them reprices nothing;
    // the reprice call below fills the grid once. After that, each change of markup, KDV or filter
    // reprices all lines.
    connect(marginBox, &QDoubleSpinBox::valueChanged, this, &QuoteWindow::reprice);
    connect(vatIncludedBox, &QCheckBox::toggled, this, &QuoteWindow::reprice);
    connect(selectedOnlyBox, &QCheckBox::toggled, this, &QuoteWindow::reprice);
    connect(applyToLineButton, &QPushButton::clicked, this, &QuoteWindow::onApplyToLineClicked);
    connect(overallMarginButton, &QPushButton::clicked, this, &QuoteWindow::onOverallMarginClicked);
    connect(savePdfButton, &QPushButton::clicked, this, [this] { onSavePdfClicked(); });

    // loadFirm only starts the request; the firm fields are read only when document builds a
    // quote.
    loadFirm();
    reprice();
    sizeToScreen(200, 160);
}

// On every resize of the grid the columns are refitted. The event then still goes on to
// GridWindow's filter.
bool QuoteWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the grid's width by their weights.
    if (watched == grid() && event->type() == QEvent::Resize)
        grid()->fitColumnsByWeight(30);
    return GridWindow::eventFilter(watched, event);
}

QString QuoteWindow::settingsKey(const char* name) const
{
    // The key is the login record's ADI, a dot and the name; for example, ADI "USER1" with "kar"
    // gives "USER1.kar".
    return session().loginRecord().ADI() + QLatin1Char('.') + QString::fromLatin1(name);
}

// The dealer's firm heads the quote: its name from the login record, its
// address from the customer card of this machine (a dealer's own), fetched
// in the background while the dealer fills in the form.
void QuoteWindow::loadFirm()
{
    const TSonucBilgisi& record = session().loginRecord();
    m_firmName = record.CariAdi();
    if (record.MusteriTipi() == 1 || record.MusteriTipi() == 2)
        return; // a salesperson's machine has no customer card of the dealer
    // The call runs in the background on a clone of the session's call target, with the machine id
    // copied into the lambda, so the work uses nothing of the window.
    Async([target = CallTarget::CloneOf(session()), machine = record.BILGISAYARID()] {
        return CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy) {
            return proxy.MobilCariBilgisiGetir(0, machine);
        });
    })->Await([this](const CallResult<std::optional<TMobilCariBilgisi>>& card) {
        // A failed call or an empty answer leaves the login record's name and no address lines.
        if (!card || !*card)
            return;
        const TMobilCariBilgisi& c = **card;
        if (!c.CARIADI().isEmpty())
            m_firmName = c.CARIADI();
        // The candidates are both address lines, district and city joined by " / ", and "Tel: "
        // with TEL1 (empty without one). After trimming, empty lines, a bare "/" (both district
        // and city empty give " / ") and lines already listed are skipped.
        for (const QString& line : {c.ADRES1(), c.ADRES2(), QStringList{c.ILCE(), c.SEHIR()}.join(QStringLiteral(" / ")),
                                    c.TEL1().isEmpty() ? QString() : QStringLiteral("Tel: %1").arg(c.TEL1())}) {
            // A card often repeats the district and city of its address line.
            const QString shown = line.trimmed();
            if (!shown.isEmpty() && shown != QLatin1String("/") && !m_firmAddress.contains(shown))
                m_firmAddress << shown;
        }
    }, this);
}

void QuoteWindow::reprice()
{
    // The focused line is read before the table is replaced, so it can be focused again
    // afterwards.
    const int focused = focusedLine();
    m_shown.clear();
    m_shownIndex.clear();
    for (size_t i = 0; i < m_all.size(); ++i) {
        if (selectedOnlyBox->isChecked() && !m_selected[i])
            continue;
        m_shown.push_back(m_all[i]);
        m_shownIndex.push_back(i);
    }
    // The loop below reads m_priced.lines by the same index as m_shown, so the priced lines must
    // line up one to one with the shown ones.
    m_priced = PriceQuote(m_shown, marginBox->value(), vatIncludedBox->isChecked());

    // The fields are added in the order that the column indices 0 to 7 below assume.
    DataTable table;
    table.addField(QStringLiteral("KOD"), FieldType::WideString);
    table.addField(QStringLiteral("ADI"), FieldType::WideString);
    table.addField(QStringLiteral("MARKA"), FieldType::WideString);
    table.addField(QStringLiteral("ADET"), FieldType::Double);
    table.addField(QStringLiteral("KAR"), FieldType::Double);
    table.addField(QStringLiteral("BIRIMFIYAT"), FieldType::Double);
    table.addField(QStringLiteral("TUTAR"), FieldType::Double);
    table.addField(QStringLiteral("SIRA"), FieldType::Int32);
    for (size_t i = 0; i < m_shown.size(); ++i) {
        table.column(0).appendValue(m_shown[i].code);
        table.column(1).appendValue(m_shown[i].name);
        table.column(2).appendValue(m_shown[i].maker);
        table.column(3).appendValue(m_shown[i].quantity);
        table.column(4).appendValue(m_priced.lines[i].markup);
        table.column(5).appendValue(m_priced.lines[i].unitPrice);
        table.column(6).appendValue(m_priced.lines[i].amount);
        // SIRA is the row's position in m_shown, not in m_all; m_shownIndex maps it back.
        table.column(7).appendValue(int(i));
    }
    table.column(3).def().displayFormat = QStringLiteral("#,##0.##");
    table.column(4).def().displayFormat = QStringLiteral("#,##0.##");
    table.column(5).def().displayFormat = QString::fromLatin1(kMoneyFormat);
    table.column(6).def().displayFormat = QString::fromLatin1(kMoneyFormat);
    dataSet()->setData(std::move(table));
    // Focus returns to the same position only if the new table has that many rows; for example,
    // position 5 is dropped when the filter leaves 3 rows. After a filter change, that position
    // may hold a different line.
    if (focused >= 0 && focused < dataSet()->recordCount())
        grid()->focusRow(focused);

    const auto money = [](double v) { return FormatFloat(QString::fromLatin1(kMoneyFormat), v); };
    totalsLabel->setText(QStringLiteral("Ara Toplam: %1   KDV: %2   Genel Toplam: %3")
                           .arg(money(m_priced.totals.net), money(m_priced.totals.vat), money(m_priced.totals.total)));
}

int QuoteWindow::focusedLine() const
{
    const std::optional<QVariant> place = grid()->focusedValue(QStringLiteral("SIRA"));
    // No focused row or an invalid value both give -1, which the callers take as no line.
    return place && place->isValid() ? place->toInt() : -1;
}

void QuoteWindow::onApplyToLineClicked()
{
    const int line = focusedLine();
    if (line < 0)
        return;
    // The markup goes on the line in m_all, not m_shown, because reprice rebuilds m_shown from
    // m_all; this way it survives a change of the filter.
    m_all[m_shownIndex[size_t(line)]].markup = lineMarginBox->value();
    reprice();
}

void QuoteWindow::onOverallMarginClicked()
{
    const int line = focusedLine();
    if (line < 0)
        return;
    // Clearing the optional markup lets the quote's markup apply to this line again.
    m_all[m_shownIndex[size_t(line)]].markup.reset();
    reprice();
}

QuoteDocument QuoteWindow::document() const
{
    QuoteDocument q;
    q.firmName = m_firmName;
    q.firmAddress = m_firmAddress;
    q.customerName = customerBox->text().trimmed();
    q.customerPhone = phoneBox->text().trimmed();
    q.date = QDate::currentDate();
    // For example, a validity of 7 days on the 1st of a month gives the 8th.
    q.validUntil = q.date.addDays(validityBox->value());
    q.note = notesBox->toPlainText();
    q.withVat = vatIncludedBox->isChecked();
    // The lines and prices are the ones on screen, so the PDF matches the grid.
    q.lines = m_shown;
    q.priced = m_priced;
    return q;
}

QString QuoteWindow::onSavePdfClicked()
{
    // The checks run in order: no lines, then no customer name. Each one warns and returns an
    // empty path without writing anything.
    if (m_shown.empty()) {
        ShowMessageDialog(QStringLiteral("Teklife konacak satır yok."), MsgDlgType::Warning, mbOK, mbOK);
        return {};
    }
    if (customerBox->text().trimmed().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Lütfen müşterinin adını yazınız."), MsgDlgType::Warning, mbOK, mbOK);
        customerBox->setFocus();
        return {};
    }
    const QuoteDocument quote = document();
    QDir().mkpath(folders::DocumentsFolder());
    const QString path = FreeQuotePath(folders::DocumentsFolder(), quote.customerName, quote.date);
    if (!WriteQuotePdf(path, quote)) {
        ShowMessageDialog(QStringLiteral("Teklif kaydedilemedi: %1").arg(path), MsgDlgType::Error, mbOK, mbOK);
        return {};
    }
    // The markup and validity are remembered only after a successful write, the markup with two
    // decimals; for example, 17.5 is stored as "17.50".
    IniFile ini(SettingsFile());
    ini.writeString(kSettingsSection, settingsKey("kar"), QString::number(marginBox->value(), 'f', 2));
    ini.writeString(kSettingsSection, settingsKey("gecerlilik"), QString::number(validityBox->value()));
    ini.save();
    OpenDocument(path);
    return path;
}
