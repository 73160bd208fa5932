#include "content/homesteps.h"

#include "content/badges.h"
#include "content/bannerpictures.h"
#include "content/homecontent.h"
#include "platform/format/formatfloat.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

namespace {

using BannerMethod = QByteArray (ServerMethodsClient::*)(qint64&);

// A connection that cannot be opened is told and the load goes on; a call
// that fails is told and ends the load.
const CallOptions kStepCall{};
// A banner that cannot be had says nothing: the previous picture stays.
const CallOptions kBannerCall{CallOptions::Open::Reconnect, CallOptions::Failure::Report,
                              CallOptions::Failure::HandBack};

HomeStepResult GoOn(std::function<void(HomeContent&)> show = {})
{
    return {std::move(show), true};
}

// Makes a step's call on this (pool) thread with every failure handed back;
// the failure is told later, on the main thread, through Told().
template <class Call>
auto StepCall(const HomeLoadInputs& inputs, Call&& call)
{
    return CallServer(inputs.target, CallOptions::Quiet(), std::forward<Call>(call));
}

// A step's result that first tells `failure` as `options` say, on the main
// thread where the result is shown.
HomeStepResult Told(HomeStepResult result, const CallFailure& failure, const CallOptions& options)
{
    if (!failure.failed())
        return result;
    result.show = [failure, options, show = std::move(result.show)](HomeContent& content) {
        servercall::Tell(failure, options);
        if (show)
            show(content);
    };
    return result;
}

// The banner copy common to the three banners: the call, then the bytes when
// the banner counts as received. `size` tells "no banner" (0) apart.
struct Banner {
    bool answered = false;
    qint64 size = 0;
    std::optional<QByteArray> bytes;
    CallFailure failure;
};

Banner FetchBanner(const HomeLoadInputs& inputs, BannerMethod method)
{
    Banner banner;
    const CallResult<QByteArray> stream =
        StepCall(inputs, [&](ServerMethodsClient& proxy) { return (proxy.*method)(banner.size); });
    if (!stream)
        return {false, 0, std::nullopt, stream.failure()};
    banner.answered = true;
    banner.bytes = ReceiveBanner(banner.size, *stream);
    return banner;
}

} // namespace

std::shared_ptr<const HomeLoadInputs> HomeLoadInputs::Take(const Session& session)
{
    return std::make_shared<const HomeLoadInputs>(HomeLoadInputs{CallTarget::CloneOf(session)});
}

namespace homesteps {

HomeStepResult LoadContactLine(const HomeLoadInputs&)
{
    return GoOn([](HomeContent& content) { content.showContactLine(); });
}

HomeStepResult LoadScrollingText(const HomeLoadInputs& inputs)
{
    const CallResult<QString> text =
        StepCall(inputs, [](ServerMethodsClient& proxy) { return proxy.KayanYaziGetir(); });
    if (!text)
        return Told({{}, text.failure().kind() == CallFailure::Kind::NotOpened}, text.failure(), kStepCall);
    return GoOn([text = *text](HomeContent& content) { content.showScrollingText(text); });
}

namespace {

using PrepareBannerPicture = BannerPicture (*)(const QByteArray& bytes);
using ShowBanner = void (HomeContent::*)(const BannerPicture& picture);
using NoBanner = void (HomeContent::*)();

// A banner step: the picture shown when one arrives whole; `none` (when
// given) when the server says there is no banner; otherwise the banner
// keeps what it shows.
HomeStepResult BannerStep(const HomeLoadInputs& inputs, BannerMethod method, PrepareBannerPicture prepare,
                          ShowBanner show, NoBanner none)
{
    const Banner banner = FetchBanner(inputs, method);
    if (banner.failure.failed())
        return Told(GoOn(), banner.failure, kBannerCall);
    if (none && banner.answered && banner.size == 0)
        return GoOn([none](HomeContent& content) { (content.*none)(); });
    if (!banner.bytes)
        return GoOn();
    const BannerPicture picture = prepare(*banner.bytes);
    if (picture.isEmpty())
        return GoOn();
    return GoOn([picture, show](HomeContent& content) { (content.*show)(picture); });
}

} // namespace

HomeStepResult LoadHeaderBanner(const HomeLoadInputs& inputs)
{
    return BannerStep(inputs, &ServerMethodsClient::BannerResimVer, PrepareBanner, &HomeContent::showHeaderBanner,
                      nullptr);
}

HomeStepResult LoadTopBanner(const HomeLoadInputs& inputs)
{
    return BannerStep(inputs, &ServerMethodsClient::BannerResimVer2, PrepareGifBanner, &HomeContent::showTopBanner,
                      &HomeContent::removeTopBanner);
}

HomeStepResult LoadBottomBanner(const HomeLoadInputs& inputs)
{
    return BannerStep(inputs, &ServerMethodsClient::BannerResimVer3, PrepareBitmapBanner,
                      &HomeContent::showBottomBanner, &HomeContent::shrinkBottomArea);
}

HomeStepResult LoadAdvertisementCount(const HomeLoadInputs& inputs)
{
    // A count that cannot be read means no advertisements this time.
    const CallOptions options{CallOptions::Open::Reconnect, CallOptions::Failure::Report,
                              CallOptions::Failure::HandBack};
    const CallResult<qint32> adet =
        StepCall(inputs, [](ServerMethodsClient& proxy) { return proxy.AcilisReklamAdet(); });
    if (!adet)
        return Told(GoOn([](HomeContent& content) { content.setAdvertisementCount(0); }), adet.failure(), options);
    return GoOn([adet = *adet](HomeContent& content) {
        content.setAdvertisementCount(adet);
        content.showAnnouncementCount(adet);
    });
}

HomeStepResult LoadBadges(const HomeLoadInputs& inputs)
{
    const QLocale locale = CurrentLocale();
    // Every row's captions in turn: the last one wins.
    const CallResult<std::vector<QStringList>> rows =
        StepCall(inputs, [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            const DataTable table = proxy.BalonGetir(CopyLoginRecord(bilgi));
            std::vector<QStringList> captions;
            for (int row = 0; row < table.rowCount(); ++row)
                captions.push_back(BadgeCaptions(table, row, locale));
            return captions;
        });
    if (!rows)
        return Told({{}, rows.failure().kind() == CallFailure::Kind::NotOpened}, rows.failure(), kStepCall);
    return GoOn([rows = *rows](HomeContent& content) {
        for (const QStringList& captions : rows)
            content.showBadgeCaptions(captions);
    });
}

const std::vector<HomeStep>& All()
{
    static const std::vector<HomeStep> steps = {LoadContactLine,         LoadScrollingText, LoadHeaderBanner, LoadTopBanner,
                                                LoadBottomBanner, LoadAdvertisementCount, LoadBadges};
    return steps;
}

} // namespace homesteps
