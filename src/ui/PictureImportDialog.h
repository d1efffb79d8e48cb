// The dialog that turns a picture into cells: size, smileys allowed, matching, dithering,
// contrast and background, with the original beside a preview computed off the GUI
// thread as the settings change.
#pragma once

#include "import/ImportCandidates.h"
#include "import/ImportPreview.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class PicturePane;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class PictureImportDialog : public QDialog {
    Q_OBJECT

public:
    // picture as read (not null); candidates are the smileys the cells may take (the
    // empty cell is offered apart, whether listed or not); topLeft is the grid cell the
    // cells will start at, for the starting size and the landing shown; currentSmiley
    // starts "Фон" when it is a light candidate (else the empty cell).
    PictureImportDialog(const QImage &picture, const ImportCandidates &candidates, QPoint topLeft,
                        QWidget *parent = nullptr, SmileyIndex currentSmiley = EmptyCell);
    ~PictureImportDialog() override;

    // The settings the controls show.
    ImportSettings settings() const;
    // The cells for those settings: the preview's when it is current, else computed now.
    CellArray cells() const;

    // Where cells of size land from topLeft, clipped to the grid: "в клетки (x, y) – (x2, y2)".
    static QString landingText(QPoint topLeft, QSize cells);

    // The least the preview may be: six pixels a cell at 40 columns.
    static constexpr int SmallestPreview = 6 * 40;

signals:
    // The preview for the settings of that moment is shown. Results for settings
    // changed meanwhile are dropped, never shown.
    void previewShown(QSize cells);

private:
    struct Result {
        ImportPreview preview;
        ImportSettings settings;
        QImage fitted;   // the cells' picture fitted to the preview as it was asked for
        QImage original; // the picture as reduced, for the pane beside, until it has it
        QImage originalFitted;
    };
    struct Running {
        quint64 number;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void buildControls(SmileyIndex currentSmiley);
    void widthChanged(int width);
    void heightChanged(int height);
    void settingsChanged();
    void request();
    void finished(quint64 number, std::optional<Result> result);

    std::shared_ptr<const ImportSource> source_;
    std::shared_ptr<const SmileyLooks> looks_;
    QPoint topLeft_;

    QSpinBox *width_ = nullptr;
    QSpinBox *height_ = nullptr;
    QCheckBox *keepAspect_ = nullptr;
    // A box for each smiley offered one by one, by value; the empty cell's apart.
    std::vector<std::pair<SmileyIndex, QCheckBox *>> allowed_;
    QCheckBox *emptyCell_ = nullptr;
    QRadioButton *byColour_ = nullptr;
    QRadioButton *byPicture_ = nullptr;
    QCheckBox *dithering_ = nullptr;
    QCheckBox *autoContrast_ = nullptr;
    QComboBox *background_ = nullptr;
    QCheckBox *lightBackground_ = nullptr;
    QLabel *landing_ = nullptr;
    PicturePane *original_ = nullptr;
    PicturePane *preview_ = nullptr;
    QPushButton *ok_ = nullptr;

    // Requests still working, oldest first; each newer one cancels them.
    std::vector<Running> running_;
    quint64 requested_ = 0;
    PreparedFor lastPrepared_;
    quint64 lastPreparedNumber_ = 0;
    std::optional<Result> shown_;
};
