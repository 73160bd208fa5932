/*
 * Keeps a list of part lines for quick ordering, looks each one up with the stock search on a
 * worker, and puts the matched items into the basket. addLines, scan and addOrderedItems add
 * entries and then call lookUp, which marks waiting and failed entries LookingUp and queues their
 * ids. startLookups keeps at most kLookupsAtOnce calls out, and finishLookup sets each entry's
 * state, joins lines that found the same stock number and starts the next call. Answers find their
 * entry by id, never by index, because entries can be removed or joined while a call is out.
 * addToBasket waits until no lookup runs, groups the lines by stock number, sends them all in one
 * server call, and blocks removeEntry and clear through m_adding until the answer has set every
 * entry's state.
 */
#include "basket/quickorder.h"

#include "basket/stockmatch.h"
#include "server/quantityrule.h"
#include "server/stocksearchtext.h"
#include "platform/dataset/datatable.h"
#include "server/background.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace {

const QString kNoConnection = QStringLiteral("Sunucuya bağlanılamadı");

// What a line's note says of a failed call.
QString ReasonOf(const CallFailure& failure)
{
    // A call that never opened a connection is told with the fixed connection message; every other
    // failure keeps its own text.
    return failure.kind() == CallFailure::Kind::NotOpened ? kNoConnection : failure.text();
}

} // namespace

QString QuickOrderStateText(const QuickOrderEntry& entry)
{
    switch (entry.state) {
    case QuickOrderState::Waiting:
        return QStringLiteral("Bekliyor");
    case QuickOrderState::LookingUp:
        return QStringLiteral("Aranıyor");
    case QuickOrderState::Matched:
        return QStringLiteral("Bulundu");
    case QuickOrderState::NotFound:
        // An entry from an earlier order is tied to a stock number, so when its barcode no longer
        // finds that number the text says the item is no longer sold.
        return entry.wantedStokNo ? QStringLiteral("Bulunamadı (artık satılmıyor)") : QStringLiteral("Bulunamadı");
    case QuickOrderState::Ambiguous:
        return QStringLiteral("Birden fazla eşleşme (%1): seçiniz").arg(entry.candidates.size());
    case QuickOrderState::Refused:
        // Refused shows the line's own problem as it stands, as set by parsing, append or
        // AddToLine.
        return entry.line.problem;
    case QuickOrderState::LookupFailed:
        return QStringLiteral("Aranamadı: %1").arg(entry.note);
    case QuickOrderState::Added:
        return QStringLiteral("Sepete eklendi");
    case QuickOrderState::AddFailed:
        return QStringLiteral("Eklenemedi: %1").arg(entry.note);
    case QuickOrderState::Unconfirmed:
        return QStringLiteral("Yanıt alınamadı (%1): sepeti kontrol ediniz").arg(entry.note);
    }
    // Reached only for a value outside the enum.
    return {};
}

// m_session is held by reference, so the Session must outlive this object; every server call
// clones its target from it on the calling thread.
QuickOrder::QuickOrder(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

QuickOrder::~QuickOrder() = default;

int QuickOrder::count(QuickOrderState state) const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [state](const QuickOrderEntry& e) { return e.state == state; }));
}

// Linear search by id; the pointer stays good only until m_entries next grows or loses an entry.
QuickOrderEntry* QuickOrder::entryWithId(quint64 id)
{
    for (QuickOrderEntry& entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void QuickOrder::append(QuickOrderEntry entry)
{
    // Ids count up from 1 and are never reused, so an answer for a removed entry can never land on
    // a newer one.
    entry.id = m_nextId++;
    // A line that already carries a problem is Refused and is never looked up, since lookUp queues
    // only Waiting and LookupFailed entries.
    if (!entry.line.problem.isEmpty()) {
        entry.state = QuickOrderState::Refused;
    } else if (TrimSearchText(entry.line.code).size() < kMinimumSearchLength) {
        // The stock search takes no shorter text.
        entry.line.problem = QStringLiteral("Parça kodu en az %1 karakter olmalıdır").arg(kMinimumSearchLength);
        entry.state = QuickOrderState::Refused;
    }
    m_entries.push_back(std::move(entry));
}

void QuickOrder::addLines(std::vector<QuickOrderLine> lines)
{
    // MergeSameCodes first sums repeats within the new batch; each clean result is then matched
    // against the entries already held.
    for (QuickOrderLine& line : MergeSameCodes(std::move(lines))) {
        if (line.problem.isEmpty()) {
            // The same code still on its way to the basket: one line, the sum.
            const QString code = ComparablePartCode(line.code);
            auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const QuickOrderEntry& e) {
                // Lines of earlier orders, refused lines and lines already in the basket are never
                // added to; e.g. a waiting "56-695" of 2 and a new "56695" of 3 become one line of
                // 5, also when the code matches one the entry joined.
                return e.wantedStokNo == 0 && e.line.problem.isEmpty() && e.state != QuickOrderState::Added &&
                       (ComparablePartCode(e.line.code) == code ||
                        std::any_of(e.joinedCodes.begin(), e.joinedCodes.end(),
                                    [&](const QString& c) { return ComparablePartCode(c) == code; }));
            });
            if (same != m_entries.end()) {
                AddToLine(same->line, line.quantity);
                // The sum can pass kMaxQuantity; the line then becomes Refused even if it was
                // already Matched, and is not sent to the basket.
                if (!same->line.problem.isEmpty())
                    same->state = QuickOrderState::Refused;
                continue;
            }
        }
        QuickOrderEntry entry;
        entry.line = std::move(line);
        append(std::move(entry));
    }
    emit entriesChanged();
    // Queues the new Waiting entries; the merged ones keep their state and are not looked up
    // again.
    lookUp();
}

void QuickOrder::scan(const QString& code)
{
    QuickOrderLine line;
    line.code = code.trimmed();
    if (line.code.isEmpty())
        return;
    // The source is the 1-based position the line would take at the end of the list.
    line.source = int(m_entries.size()) + 1;
    line.quantity = 1;
    // Goes through addLines, so scanning the same code again adds one piece to its waiting line
    // instead of a new line.
    addLines({std::move(line)});
}

const QuickOrderEntry* QuickOrder::entryForCode(const QString& code) const
{
    // Unlike the merge in addLines, this also returns a refused entry under that code.
    const QString wanted = ComparablePartCode(code);
    for (const QuickOrderEntry& e : m_entries) {
        if (e.wantedStokNo != 0 || e.state == QuickOrderState::Added)
            continue;
        if (ComparablePartCode(e.line.code) == wanted ||
            std::any_of(e.joinedCodes.begin(), e.joinedCodes.end(),
                        [&](const QString& c) { return ComparablePartCode(c) == wanted; }))
            return &e;
    }
    return nullptr;
}

void QuickOrder::addOrderedItems(const std::vector<OrderedItem>& items)
{
    // Each item becomes its own entry: no code merging and no minimum length check, since the
    // entry is tied to its stock number.
    for (const OrderedItem& ordered : items) {
        QuickOrderEntry entry;
        entry.line.source = int(m_entries.size()) + 1;
        entry.line.code = ordered.barkod.trimmed();
        entry.line.quantity = ordered.quantity;
        entry.wantedStokNo = ordered.stokNo;
        entry.wantedName = ordered.adi;
        // Without a barcode the item cannot be searched, so it is NotFound at once and never
        // queued.
        if (entry.line.code.isEmpty())
            entry.state = QuickOrderState::NotFound; // nothing left to find it by
        m_entries.push_back(std::move(entry));
        m_entries.back().id = m_nextId++;
    }
    emit entriesChanged();
    lookUp();
}

void QuickOrder::lookUp()
{
    for (QuickOrderEntry& entry : m_entries) {
        if (entry.state == QuickOrderState::Waiting || entry.state == QuickOrderState::LookupFailed) {
            entry.state = QuickOrderState::LookingUp;
            m_queue.push_back(entry.id);
        }
    }
    // With nothing queued and nothing running, lookUpFinished is sent at once so a caller waiting
    // for it is not left hanging.
    if (m_queue.empty() && m_running == 0) {
        emit lookUpFinished();
        return;
    }
    startLookups();
}

void QuickOrder::startLookups()
{
    while (m_running < kLookupsAtOnce && !m_queue.empty()) {
        const quint64 id = m_queue.front();
        m_queue.pop_front();
        // The entry may have been removed or joined into another while its id waited; its id is
        // then dropped.
        if (entryWithId(id))
            lookUpEntry(id);
    }
    // Also covers the case where every queued id had gone.
    if (m_running == 0 && m_queue.empty())
        emit lookUpFinished();
}

void QuickOrder::lookUpEntry(quint64 id)
{
    // Every increment here is matched by the decrement in finishLookup, which runs whether or not
    // the entry still exists.
    ++m_running;
    const QuickOrderEntry& entry = *entryWithId(id);
    // The code and stock number are copied so the worker never touches m_entries.
    const QString code = entry.line.code;
    const int wantedStokNo = entry.wantedStokNo;
    Async([target = CallTarget::CloneOf(m_session), code, wantedStokNo] {
        return CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            const DataTable stock = proxy.StokAraGetir(code, CopyLoginRecord(bilgi));
            // A line of an earlier order is that item and no other.
            QList<int> rows;
            // A line of an earlier order keeps only the row of its stock number; no such row gives
            // an empty list and so NotFound.
            if (wantedStokNo) {
                const int row = RowOfStockNumber(stock, wantedStokNo);
                if (row >= 0)
                    rows << row;
            } else {
                rows = RowsMatchingPartCode(stock, code);
            }
            std::vector<StockItem> candidates;
            for (int row : rows)
                candidates.push_back(StockItemAt(stock, row));
            return candidates;
        });
    })->Await([this, id](CallResult<std::vector<StockItem>> found) { finishLookup(id, found); }, this);
}

void QuickOrder::finishLookup(quint64 id, const CallResult<std::vector<StockItem>>& found)
{
    // The slot is freed even when the entry has gone, so the next queued lookup can start.
    --m_running;
    if (QuickOrderEntry* entry = entryWithId(id)) {
        entry->candidates.clear();
        if (!found) {
            // LookupFailed entries are queued again by the next lookUp call.
            entry->state = QuickOrderState::LookupFailed;
            entry->note = ReasonOf(found.failure());
        } else if (found->empty() && !entry->line.wholeLine.isEmpty()) {
            // "56 695 811": the whole line is the code, the quantity 1.
            entry->line.code = entry->line.wholeLine;
            entry->line.wholeLine.clear();
            entry->line.quantity = 1;
            entry->state = QuickOrderState::LookingUp;
            m_queue.push_back(entry->id);
        } else {
            entry->candidates = *found;
            entry->state = found->empty()      ? QuickOrderState::NotFound
                           : found->size() == 1 ? QuickOrderState::Matched
                                                : QuickOrderState::Ambiguous;
        }
        // Run after every answer, since lines of the same item can match in any order.
        joinSameItems();
        emit entriesChanged();
    }
    // Fills the freed slot, and also starts the whole-line retry queued above.
    startLookups();
}

// Lines that found the same item (by another of its codes: a barcode and a
// maker's code) become the first of them: one line per item, the quantities
// summed, whatever order the lookups answered in.
void QuickOrder::joinSameItems()
{
    // Only Matched lines not tied to an earlier order join; a Matched entry holds exactly one
    // candidate, so front() is that item.
    auto joinable = [](const QuickOrderEntry& e) { return e.wantedStokNo == 0 && e.state == QuickOrderState::Matched; };
    // i moves on only when nothing was joined, because an erase shifts the next entry into place
    // i.
    for (size_t i = 1; i < m_entries.size();) {
        QuickOrderEntry& later = m_entries[i];
        auto first = m_entries.end();
        if (joinable(later)) {
            // Searching only before i keeps the earliest line of an item as the one that stays.
            first = std::find_if(m_entries.begin(), m_entries.begin() + std::ptrdiff_t(i), [&](const QuickOrderEntry& e) {
                return joinable(e) && e.candidates.front().stokNo == later.candidates.front().stokNo;
            });
        }
        // find_if over that range returns begin + i when no earlier line matches, so both cases
        // mean nothing to join.
        if (first == m_entries.end() || first == m_entries.begin() + std::ptrdiff_t(i)) {
            ++i;
            continue;
        }
        AddToLine(first->line, later.line.quantity);
        if (!first->line.problem.isEmpty())
            first->state = QuickOrderState::Refused;
        // The later line's codes travel along so addLines and entryForCode still find this entry
        // under them.
        first->joinedCodes << later.line.code << later.joinedCodes;
        // `later` is invalid after this erase and is not used again.
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
    }
}

// Here the index is a position in entries(), not an id.
void QuickOrder::choose(int index, int candidate)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    QuickOrderEntry& entry = m_entries[size_t(index)];
    if (entry.state != QuickOrderState::Ambiguous || candidate < 0 || candidate >= int(entry.candidates.size()))
        return;
    StockItem chosen = entry.candidates[size_t(candidate)];
    // Narrowed to the one choice, so matched() and addToBasket take it from front().
    entry.candidates = {chosen};
    entry.state = QuickOrderState::Matched;
    // The choice can make it the same item as an earlier line, which then absorbs it.
    joinSameItems();
    emit entriesChanged();
}

void QuickOrder::removeEntry(int index)
{
    // Refused while an add runs; during lookups it is allowed: the queued id is then skipped and
    // its answer finds no entry.
    if (m_adding || index < 0 || index >= int(m_entries.size()))
        return;
    m_entries.erase(m_entries.begin() + index);
    emit entriesChanged();
}

void QuickOrder::clear()
{
    if (m_adding)
        return;
    m_entries.clear();
    // Calls already out still return and free their slots; they find no entry, and since m_nextId
    // is not reset they cannot hit the new ones.
    m_queue.clear();
    emit entriesChanged();
}

namespace {

// One item to put into the basket: the lines it came from and the sum of their quantities.
struct BasketWish {
    StockItem matched;
    int quantity = 0;
    // The ids of the entries summed into this item; each of them gets the item's outcome.
    std::vector<quint64> entries;
    // Set on the worker, read in the answer on the calling thread.
    bool added = false;
    bool unconfirmed = false; // its call broke: the server may hold it
    QString note;
};

} // namespace

bool QuickOrder::addToBasket()
{
    if (m_adding || isLookingUp())
        return false;
    // Lines of the same item (found by different codes) go as one.
    auto wishes = std::make_shared<std::vector<BasketWish>>();
    QHash<qint32, size_t> placeOfItem;
    for (QuickOrderEntry& entry : m_entries) {
        // Failed adds are tried again; Unconfirmed lines never are, since the server may already
        // hold them.
        if (entry.state != QuickOrderState::Matched && entry.state != QuickOrderState::AddFailed)
            continue;
        const StockItem& matched = entry.candidates.front();
        // E.g. "ABC" of 2 and "123" of 3 that both found stock number 77 become one item with
        // quantity 5.
        auto place = placeOfItem.constFind(matched.stokNo);
        if (place == placeOfItem.constEnd()) {
            place = placeOfItem.insert(matched.stokNo, wishes->size());
            wishes->push_back({matched, 0, {}, false, false, {}});
        }
        BasketWish& wish = (*wishes)[*place];
        wish.quantity += entry.line.quantity;
        wish.entries.push_back(entry.id);
    }
    if (wishes->empty())
        return false;

    m_adding = true;
    const int total = int(wishes->size());
    emit addProgress(0, total);
    // The progress messages run later on the main thread, where the object may already be gone.
    QPointer<QuickOrder> self(this);
    Async([target = CallTarget::CloneOf(m_session), wishes, self, total] {
        // Lines after a broken call are not sent: what reached the server
        // shows once the basket is loaded again.
        return CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            // The basket as the server holds it now: an item in it has its line changed.
            const DataTable basket = proxy.SepetVer2(bilgi.CARINO());
            // Maps a stock number to its basket row; without a STOKNO column the map stays empty
            // and every item is sent as a new line.
            QHash<qint32, int> lineOfItem;
            const int stokNo = basket.indexOf(QStringLiteral("STOKNO"));
            for (int row = 0; stokNo >= 0 && row < basket.rowCount(); ++row)
                lineOfItem.insert(qint32(basket.column(stokNo).value(row).toLongLong()), row);
            int done = 0;
            for (BasketWish& wish : *wishes) {
                const auto line = lineOfItem.constFind(wish.matched.stokNo);
                qint32 answer = 0;
                if (line == lineOfItem.constEnd()) {
                    // Set before the send so that a call which breaks inside it leaves the item
                    // Unconfirmed.
                    wish.unconfirmed = true; // until the server has answered
                    answer = SendNewBasketLine(proxy, bilgi, wish.matched, wish.quantity);
                } else {
                    const BasketLine values = BasketLineAt(basket, *line);
                    const double quantity = values.miktar + wish.quantity;
                    // The basket quantity plus the new pieces over the limit: the item is not sent
                    // and ends AddFailed with this note.
                    if (quantity > kMaxQuantity) {
                        wish.note = QStringLiteral("sepetteki adetle birlikte %1 üzerinde").arg(kMaxQuantity);
                        ++done;
                        continue;
                    }
                    wish.unconfirmed = true;
                    answer = SendBasketLineAddition(proxy, bilgi, values, wish.quantity);
                }
                wish.unconfirmed = false;
                // Only an answer of 1 counts as accepted; any other value is a refusal.
                wish.added = answer == 1;
                if (!wish.added)
                    wish.note = QStringLiteral("sunucu satırı almadı");
                // Each sent item reports its running count; skipped items count toward it but send
                // no progress of their own.
                RunOnMainThreadQueued([self, done = ++done, total] {
                    if (self)
                        emit self->addProgress(done, total);
                });
            }
        });
    })->Await([this, wishes](CallResult<void> sent) {
        // Items after a broken call were neither added nor left unconfirmed, so they end AddFailed
        // with the call's failure text.
        const QString failure = sent ? QString() : ReasonOf(sent.failure());
        int added = 0, failed = 0;
        for (const BasketWish& wish : *wishes) {
            for (quint64 id : wish.entries) {
                QuickOrderEntry* entry = entryWithId(id);
                if (!entry)
                    continue;
                // An entry removed or cleared meanwhile is skipped; every remaining entry of the
                // item gets the same state.
                entry->state = wish.added         ? QuickOrderState::Added
                               : wish.unconfirmed ? QuickOrderState::Unconfirmed
                                                  : QuickOrderState::AddFailed;
                entry->note = wish.added ? QString() : (wish.note.isEmpty() ? failure : wish.note);
            }
            // The counts are per item, not per entry: two joined codes of one item count once.
            wish.added ? ++added : ++failed;
        }
        m_adding = false;
        // basketChanged is sent before addFinished, as the signal's contract says.
        emit basketChanged();
        emit entriesChanged();
        emit addFinished(added, failed);
    }, this);
    return true;
}
