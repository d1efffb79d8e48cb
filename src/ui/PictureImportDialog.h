// The dialog that turns a picture into cells: size, smileys allowed, matching and
// dithering, with a preview computed off the GUI thread as the settings change.
#pragma once

#include "import/ImportPreview.h"
#include "model/SmileyPalette.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPoint>

#include <array>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class PictureImportDialog : public QDialog {
    Q_OBJECT

public:
    // picture as read (not null); the palette's pictures and codes are taken as they are
    // now; topLeft is the grid cell the cells will start at, for the starting size.
    PictureImportDialog(const QImage &picture, const TSmileyPalette &palette, QPoint topLeft,
                        QWidget *parent = nullptr);

    // The settings the controls show.
    ImportSettings settings() const;
    // The cells for those settings: the preview's when it is current, else computed now.
    CellArray cells() const;

    // The largest the preview shows: the cells' picture fitted into this box.
    static constexpr int PreviewBox = 320;

signals:
    // A preview for the settings of that moment is shown (results for settings changed
    // meanwhile are dropped, not shown).
    void previewShown(QSize cells);

private:
    struct Result {
        ImportPreview preview;
        ImportSettings settings;
        QImage shown;
    };

    void buildControls(const TSmileyPalette &palette);
    void widthChanged(int width);
    void heightChanged(int height);
    void settingsChanged();
    void startUpdate();
    void updateFinished();

    QImage picture_; // reduced once, read by the workers
    std::shared_ptr<const SmileyLooks> looks_;
    QSize pictureSize_;

    QSpinBox *width_ = nullptr;
    QSpinBox *height_ = nullptr;
    QCheckBox *keepAspect_ = nullptr;
    std::array<QCheckBox *, SmileyCount + 1> allowed_{};
    QRadioButton *byColour_ = nullptr;
    QRadioButton *byPicture_ = nullptr;
    QCheckBox *dithering_ = nullptr;
    QLabel *preview_ = nullptr;
    QPushButton *ok_ = nullptr;

    QFutureWatcher<Result> worker_;
    bool changedMeanwhile_ = false;
    std::shared_ptr<const PreparedPicture> lastPrepared_;
    std::optional<Result> shown_;
};
