// "Коды смайликов" for a set beside the sixteen: each item's picture, title and codes in
// one table, built for thousands of items. An editable set's first codes (the ones the
// export writes) are edited in place; a code two items share is marked red.
#pragma once

#include "model/SmileySet.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSet>

#include <memory>
#include <vector>

class QLabel;
class QTableView;

class SetCodesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { PictureColumn, TitleColumn, CodeColumn, OtherCodesColumn, Columns };

    SetCodesModel(std::shared_ptr<const SmileySet> set, bool editable, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Takes a code that validSetCode allows; refuses anything else.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // The first code of row as the table holds it now.
    const QString &code(int row) const { return codes_[size_t(row)]; }
    // Whether another item has row's first code among its codes.
    bool shared(int row) const;
    // The set with the codes as edited, or null when none changed.
    std::shared_ptr<SmileySet> changed() const;

private:
    void countCodes();
    void drawWaiting();

    std::shared_ptr<const SmileySet> set_;
    bool editable_;
    std::vector<QString> codes_;
    QHash<QString, int> uses_; // how many items have a code
    mutable std::vector<QImage> pictures_;
    mutable QSet<int> waiting_; // rows whose picture is being drawn
    mutable bool drawScheduled_ = false;
};

class SetCodesDialog : public QDialog {
    Q_OBJECT

public:
    SetCodesDialog(std::shared_ptr<const SmileySet> set, bool editable, QWidget *parent = nullptr);

    QTableView *table() const { return table_; }
    SetCodesModel *codes() const { return model_; }
    // The line under the table: how many items share a code, empty when none do.
    QString duplicatesText() const;

private:
    void showDuplicates();

    SetCodesModel *model_;
    QTableView *table_;
    QLabel *duplicates_;
};
