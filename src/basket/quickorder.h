#pragma once

#include "basket/basketcalls.h"
#include "basket/quickorderlines.h"

#include <QObject>
#include <QString>

#include <deque>
#include <vector>

class CallFailure;
class Session;
template <class T>
class CallResult;

enum class QuickOrderState {
    Waiting,      // to be looked up
    LookingUp,
    Matched,      // one item: ready for the basket
    NotFound,
    Ambiguous,    // several items hold the code: the dealer chooses
    Refused,      // the line itself cannot be ordered (its problem says why)
    LookupFailed, // the search could not be made; looked up again on the next run
    Added,
    AddFailed,
    // The connection broke while the line was being sent: the server may hold
    // it, so it is never sent again on its own; the dealer checks the basket.
    Unconfirmed,
};

struct QuickOrderEntry {
    quint64 id = 0; // stays while lines before it are removed
    QuickOrderLine line;
    QuickOrderState state = QuickOrderState::Waiting;
    // A line of an earlier order is that item and no other.
    int wantedStokNo = 0;
    QString wantedName;
    std::vector<StockItem> candidates; // one when matched, the choice when ambiguous
    QString note;                        // why a lookup or an add failed
    // Other codes given for the same item (a barcode and a maker's code):
    // their lines joined this one.
    QStringList joinedCodes;

    const StockItem* matched() const
    {
        return state == QuickOrderState::Matched || state == QuickOrderState::Added ||
                       state == QuickOrderState::AddFailed || state == QuickOrderState::Unconfirmed
                   ? &candidates.front()
                   : nullptr;
    }
};

// What the dealer sees of an entry's state ("Bulunamadı", "Birden fazla eşleşme (3)", ...).
QString QuickOrderStateText(const QuickOrderEntry& entry);

// A list of parts to put into the basket: every line is looked up with the
// stock search in the background, a few at a time, and matched exactly on
// its code; lines that found the same item by different codes become one
// line; the matched lines go into the basket through the calls of the
// add-to-basket dialog (an item already in the basket gets its quantity
// added to its line). Lines that did not match stay, with their reason.
class QuickOrder : public QObject {
    Q_OBJECT
public:
    static constexpr int kLookupsAtOnce = 4;

    explicit QuickOrder(Session& session, QObject* parent = nullptr);
    ~QuickOrder() override;

    // New lines: a code already waiting (not yet in the basket) gets the
    // quantity added; the others are appended and looked up.
    void addLines(std::vector<QuickOrderLine> lines);
    // The lines of an earlier order: each is its stock number, looked up by
    // its barcode at today's prices.
    struct OrderedItem {
        int stokNo = 0;
        QString barkod;
        QString adi;
        int quantity = 1;
    };
    void addOrderedItems(const std::vector<OrderedItem>& items);
    // One code from a barcode scanner, or typed and Enter: a line of one
    // piece, or one more on the waiting line of that code; looked up at once.
    // The whole text is the code (a scanner sends no quantity).
    void scan(const QString& code);

    // Looks up every waiting line (and those whose lookup failed).
    void lookUp();
    // The dealer's choice for an ambiguous line.
    void choose(int entry, int candidate);
    void removeEntry(int entry);
    void clear();

    // Puts every matched line not yet in the basket into it; false when
    // there is nothing to add or a lookup or an add still runs.
    bool addToBasket();

    bool isLookingUp() const { return m_running > 0 || !m_queue.empty(); }
    bool isAdding() const { return m_adding; }
    const std::vector<QuickOrderEntry>& entries() const { return m_entries; }
    // The entry waiting for the basket under that code (as compared); none when there is none.
    const QuickOrderEntry* entryForCode(const QString& code) const;
    int count(QuickOrderState state) const;

signals:
    void entriesChanged();
    void lookUpFinished();
    void addProgress(int done, int total);
    // Lines were sent: the basket is to be loaded again (before addFinished).
    void basketChanged();
    // Every line has been tried.
    void addFinished(int added, int failed);

private:
    void append(QuickOrderEntry entry);
    void startLookups();
    void lookUpEntry(quint64 id);
    void finishLookup(quint64 id, const CallResult<std::vector<StockItem>>& found);
    void joinSameItems();
    QuickOrderEntry* entryWithId(quint64 id);

    Session& m_session;
    std::vector<QuickOrderEntry> m_entries;
    std::deque<quint64> m_queue;
    int m_running = 0;
    bool m_adding = false;
    quint64 m_nextId = 1;
};
