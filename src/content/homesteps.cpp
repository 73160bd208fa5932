#include "content/homesteps.h"

#include "content/badges.h"
#include "content/bannerpictures.h"
#include "content/homecontent.h"
#include "platform/format/formatfloat.h"
#include "server/beklesinu.h"
#include "server/callframe.h"
#include "server/proxim.h"
#include "server/session.h"

namespace {

using BannerMethod = QByteArray (TServerMethods1Client::*)(qint64&);

// The banner copy common to the three banners: the call, then the bytes when
// the banner counts as received. `size` tells "no banner" (0) apart. Errors
// after the connection opened are silent: the previous picture stays.
std::optional<QByteArray> FetchBanner(const dsclient::DSConnection& connection, BannerMethod method, qint64& size,
                                      bool& answered)
{
    answered = false;
    size = 0;
    QByteArray stream;
    try {
        if (!CallInBackground(connection, true,
                              [&](TServerMethods1Client& proxy) { stream = (proxy.*method)(size); }))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    answered = true;
    return ReceiveBanner(size, stream);
}

} // namespace

std::shared_ptr<HomeLoadInputs> HomeLoadInputs::Take(Session& session, std::shared_ptr<std::atomic<int>> acilisadet)
{
    auto inputs = std::make_shared<HomeLoadInputs>();
    inputs->connection = session.bagc().clone();
    inputs->bilgi.Kopyala(session.sbilgi());
    inputs->acilisadet = std::move(acilisadet);
    return inputs;
}

HomeSteps::HomeSteps(std::shared_ptr<HomeLoadInputs> inputs, HomeContent* content)
    : m_inputs(std::move(inputs)), m_content(content)
{
}

template <class Change>
void HomeSteps::onMainThread(const Change& change)
{
    RunOnMainThreadSync([&] {
        if (m_content)
            change(*m_content);
    });
}

void HomeSteps::runAll()
{
    AnaBilgiAl();
    LoadScrollingText();
    BannerREsimAl();
    BannerREsimAlUst();
    BannerREsimAlAlt();
    AcilisReklamAdetAl();
    BalonYaz();
}

void HomeSteps::AnaBilgiAl()
{
    onMainThread([](HomeContent& content) { content.showContactLine(); });
}

void HomeSteps::LoadScrollingText()
{
    QString text;
    if (!CallInBackground(*m_inputs->connection, true,
                          [&](TServerMethods1Client& proxy) { text = proxy.KayanYaziGetir(); }))
        return;
    onMainThread([&](HomeContent& content) { content.showScrollingText(text); });
}

void HomeSteps::BannerREsimAl()
{
    qint64 size = 0;
    bool answered = false;
    const auto bytes = FetchBanner(*m_inputs->connection, &TServerMethods1Client::BannerResimVer, size, answered);
    // No banner: the header keeps what it shows.
    if (!bytes)
        return;
    const BannerPicture picture = PrepareBanner(*bytes);
    if (!picture.isEmpty())
        onMainThread([&](HomeContent& content) { content.showHeaderBanner(picture); });
}

void HomeSteps::BannerREsimAlUst()
{
    qint64 size = 0;
    bool answered = false;
    const auto bytes = FetchBanner(*m_inputs->connection, &TServerMethods1Client::BannerResimVer2, size, answered);
    if (answered && size == 0) {
        onMainThread([](HomeContent& content) { content.removeTopBanner(); });
        return;
    }
    if (!bytes)
        return;
    const BannerPicture picture = PrepareGifBanner(*bytes);
    if (!picture.isEmpty())
        onMainThread([&](HomeContent& content) { content.showTopBanner(picture); });
}

void HomeSteps::BannerREsimAlAlt()
{
    qint64 size = 0;
    bool answered = false;
    const auto bytes = FetchBanner(*m_inputs->connection, &TServerMethods1Client::BannerResimVer3, size, answered);
    if (answered && size == 0) {
        onMainThread([](HomeContent& content) { content.shrinkBottomArea(); });
        return;
    }
    if (!bytes)
        return;
    const BannerPicture picture = PrepareBitmapBanner(*bytes);
    if (!picture.isEmpty())
        onMainThread([&](HomeContent& content) { content.showBottomBanner(picture); });
}

void HomeSteps::AcilisReklamAdetAl()
{
    std::atomic<int>& acilisadet = *m_inputs->acilisadet;
    acilisadet = 0;
    try {
        qint32 adet = 0;
        if (!CallInBackground(*m_inputs->connection, true,
                              [&](TServerMethods1Client& proxy) { adet = proxy.AcilisReklamAdet(); }))
            return;
        acilisadet = adet;
        onMainThread([adet](HomeContent& content) { content.showAnnouncementCount(adet); });
    } catch (const std::exception&) {
        // A count that cannot be read means no advertisements this time.
        acilisadet = 0;
    }
}

void HomeSteps::BalonYaz()
{
    DataTable table;
    if (!CallInBackground(*m_inputs->connection, true, [&](TServerMethods1Client& proxy) {
            table = proxy.BalonGetir(CopyLoginRecord(m_inputs->bilgi));
        }))
        return;
    const QLocale locale = CurrentLocale();
    // Every row in turn: the last one wins.
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList captions = BadgeCaptions(table, row, locale);
        onMainThread([&](HomeContent& content) { content.showBadgeCaptions(captions); });
    }
}
