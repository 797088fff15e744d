#include "qt/list_rows.h"

#include <QEvent>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace rt {

namespace {

// Rows measured in full for the widest: the longest by characters. In the fixed-pitch font of
// the lists the longest is the widest; in another font the widest is nearly always among them,
// and a row missed only scrolls sideways a little further than the list's room.
constexpr std::size_t kMeasured = 8;

QString fromUnits(const char16_t* units, std::size_t n) {
    return QString(reinterpret_cast<const QChar*>(units), static_cast<qsizetype>(n));
}

}  // namespace

void ListRows::setText(const Value& text) {
    beginResetModel();
    text_ = text;
    std::size_t n = 0;
    // An empty text of more rows than can be listed shows as nothing.
    if (text.isChar() && !(text.numel() == 0 && text.rows() > Value::kMaxListedRows))
        n = text.rows();
    else if (text.isCell())
        n = text.numel();
    rows_ = static_cast<int>(std::min<std::size_t>(n, INT_MAX));
    // The longest rows do not depend on the font: found once, measured in each font asked.
    std::vector<std::pair<std::size_t, int>> longest;  // (length, row)
    longest.reserve(kMeasured + 1);
    const auto longer = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (int r = 0; r < rows_; ++r) {
        const std::size_t length = this->length(r);
        if (longest.size() == kMeasured && length <= longest.back().first) continue;
        longest.insert(
            std::upper_bound(longest.begin(), longest.end(), std::pair(length, r), longer),
            {length, r});
        if (longest.size() > kMeasured) longest.pop_back();
    }
    longest_.clear();
    for (const auto& [length, r] : longest) longest_.push_back(r);
    endResetModel();
}

int ListRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ListRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    if (role == Qt::DisplayRole) return row(index.row());
    if (role == Qt::SizeHintRole && rowSize_.isValid()) return rowSize_;
    return {};
}

QString ListRows::row(int r) const {
    if (text_.isChar()) {
        QString s = QString::fromStdU16String(text_.rowText(static_cast<std::size_t>(r)));
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    }
    const Value& item = text_.cells()[static_cast<std::size_t>(r)];
    if (!item.isChar() || item.isEmpty()) return {};
    if (item.rows() == 1) return fromUnits(item.charData().data(), item.charData().size());
    return QString::fromStdU16String(item.text16());
}

std::size_t ListRows::length(int r) const {
    if (text_.isChar()) {
        if (text_.numel() == 0) return 0;
        const std::size_t n = text_.rows(), i = static_cast<std::size_t>(r);
        const std::u16string& chars = text_.charData();
        std::size_t c = chars.size() / n;
        while (c > 0 && chars[(c - 1) * n + i] == u' ') --c;
        return c;
    }
    const Value& item = text_.cells()[static_cast<std::size_t>(r)];
    return item.isChar() ? item.numel() : 0;
}

ListRows::Widest ListRows::widest(const QFontMetrics& fm) const {
    Widest best;
    for (const int r : longest_)
        if (const int w = fm.horizontalAdvance(row(r)); best.row < 0 || w > best.width)
            best = {r, w};
    return best;
}

RowListView::RowListView(QWidget* parent) : QListView(parent), rows_(new ListRows(this)) {
    setModel(rows_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RowListView::setText(const Value& text) {
    rows_->setText(text);
    fitRows();
}

void RowListView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitRows();
}

void RowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    emit currentRowChanged(current.row());
}

void RowListView::fitRows() {
    rows_->setRowSize({});
    const int r = rows_->widest(fontMetrics()).row;
    if (r < 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    rows_->setRowSize(itemDelegateForIndex(rows_->index(r))->sizeHint(option, rows_->index(r)));
    scheduleDelayedItemsLayout();
}

}  // namespace rt
