// The window "Набор смайликов": the current set's items in a grid, found by title or code,
// chosen with a click, pinned to a palette slot, and the set's fill chosen. Built for
// thousands of items: a model and a list view, each picture drawn when it comes into view.
#pragma once

#include "model/ModelListener.h"
#include "model/SetLibrary.h"

#include <QAbstractListModel>
#include <QImage>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

// The current set's items that pass the filters, in the set's order.
class SetItemsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // loader, when given, draws pictures that take time on a worker.
    explicit SetItemsModel(class PictureLoader *loader = nullptr, QObject *parent = nullptr)
        : QAbstractListModel(parent), loader_(loader)
    {
    }
    // Pictures that were being drawn are at hand: the rows still waiting for one ask again.
    void picturesArrived();

    // set's items in group (all groups when empty) whose title or a code contains search
    // (any case), the hidden ones only with hidden.
    void show(std::shared_ptr<const SmileySet> set, const QString &group, const QString &search, bool hidden);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The item shown in row.
    int itemAt(int row) const { return items_[size_t(row)]; }
    const std::shared_ptr<const SmileySet> &set() const { return set_; }
    // Whether row's picture is shown (not waiting for the worker, nor never asked for).
    bool pictureShown(int row) const { return !pictures_[size_t(row)].isNull(); }

private:
    class PictureLoader *loader_;
    std::shared_ptr<const SmileySet> set_;
    std::vector<int> items_;
    mutable std::vector<QImage> pictures_; // by row, drawn when first shown
};

class SetWindow : public QWidget, private ModelListener {
    Q_OBJECT

public:
    // Listens to library until destroyed; library must outlive it.
    explicit SetWindow(SetLibrary &library, class PictureLoader *loader = nullptr, QWidget *parent = nullptr);
    ~SetWindow() override;

    QListView *list() const { return list_; }
    SetItemsModel *items() const { return model_; }
    QLineEdit *search() const { return search_; }

signals:
    // A click on an item: it becomes the current smiley.
    void chosen(const QString &setId, const QString &itemId);
    // "Закрепить в слот N" (slot 0..15).
    void pinned(const QString &setId, const QString &itemId, int slot);
    // The fill chosen below the list.
    void fillChosen(const QString &setId, const SetFill &fill);

private:
    void setsChanged() override;
    void currentSetChanged() override { setsChanged(); }
    void picturesArrived() override { model_->picturesArrived(); }
    void refilter();
    void showFill();
    void contextMenu(QPoint at);
    void chooseFill();

    SetLibrary &library_;
    QLineEdit *search_;
    QComboBox *group_;
    QCheckBox *hidden_;
    QListView *list_;
    SetItemsModel *model_;
    QComboBox *fillKind_;
    QLineEdit *fillText_;
    QLabel *fillItem_;
    QString fillItemId_;
};
