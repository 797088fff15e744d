// A list control's rows as Qt's list view reads them: straight from the control's String (a
// cell of texts or a char matrix), each row made a QString only when the view asks for it, and
// every row one size, so that a list of many long rows is neither copied nor measured whole and
// lays out only the rows on screen.
#pragma once

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QListView>
#include <QSize>
#include <vector>

#include "runtime/value/value.h"

namespace rt {

class ListRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows of a text property (see displayRows); the views are reset.
    void setText(const Value& text);
    // The size every row is laid out in; an invalid size lets the view ask its delegate.
    void setRowSize(QSize size) { rowSize_ = size; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Row `r` as shown (a char matrix's row without its padding).
    QString row(int r) const;
    // Of the rows that are longest in characters, the one widest in `fm` (of all rows, in a
    // fixed-pitch font), and its width; row -1 when there are none. Only these few rows are
    // measured.
    struct Widest {
        int row = -1;
        int width = 0;
    };
    Widest widest(const QFontMetrics& fm) const;

private:
    std::size_t length(int r) const;

    Value text_;
    int rows_ = 0;
    QSize rowSize_;
    std::vector<int> longest_;  // the rows longest in characters, longest first
};

// A single-selection list over ListRows whose rows all take the size of the widest.
class RowListView : public QListView {
    Q_OBJECT
public:
    explicit RowListView(QWidget* parent);
    ListRows& rows() const { return *rows_; }
    // Shows the rows of `text`.
    void setText(const Value& text);

signals:
    // The current row changed (-1: none), by the user or the program; blocked with the view's
    // signals.
    void currentRowChanged(int row);

protected:
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // The size of the widest row in the view's font, for every row.
    void fitRows();

    ListRows* rows_;
};

}  // namespace rt
