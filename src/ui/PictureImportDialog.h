// The dialog that turns a picture into cells: size, smileys allowed, matching (chosen
// automatically by default), dithering, contrast and background, with the original
// beside a preview computed off the GUI thread as the settings change, and the length of
// the post the cells will give.
#pragma once

#include "import/AutoChoice.h"
#include "import/ImportCandidates.h"
#include "import/ImportPreview.h"
#include "text/PostSize.h"

#include <QDialog>
#include <QPoint>

#include <atomic>
#include <functional>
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

// The post's size with the cells written at their place (storage indices). Called on
// the dialog's worker: it must touch nothing the GUI thread changes.
using PostMeasure = std::function<PostSize(const std::vector<CellValue> &writes)>;

class PictureImportDialog : public QDialog {
    Q_OBJECT

public:
    // picture as read (not null); candidates are the smileys the cells may take (the
    // empty cell is offered apart, whether listed or not): up to sixteen one check box
    // each, more by "Смайлики:" (all, a group, the quick sixteen); topLeft is the grid
    // cell the cells will start at, for the starting size and the landing shown;
    // currentSmiley starts "Фон" when it is a light candidate (else the empty cell). The
    // settings start as the last accepted import left them (QSettings).
    PictureImportDialog(const QImage &picture, const ImportCandidates &candidates, QPoint topLeft,
                        QWidget *parent = nullptr, SmileyIndex currentSmiley = EmptyCell);
    ~PictureImportDialog() override;

    // What the post will be once the cells are written; until set, no length is shown.
    void setPostMeasure(PostMeasure measure);

    // Whether "Подбор" is "Авто": the settings are then chosen on the worker.
    bool automatic() const;
    // The settings the controls show; in "Авто", those the choice starts from (size,
    // smileys, background), until a choice is shown, then the choice.
    ImportSettings settings() const;
    // The cells for the settings: the preview's when it is current, else computed now.
    CellArray cells() const;

    // Where cells of size land from topLeft, clipped to the grid: "в клетки (x, y) – (x2, y2)".
    static QString landingText(QPoint topLeft, QSize cells);

    // The least the preview may be: six pixels a cell at 40 columns.
    static constexpr int SmallestPreview = 6 * 40;

signals:
    // The preview for the settings of that moment is shown. Results for settings
    // changed meanwhile are dropped, never shown.
    void previewShown(QSize cells);

protected:
    void done(int result) override;

private:
    // What a worker is asked: the settings, or in "Авто" those the choice starts from.
    struct Request {
        bool automatic = false;
        ImportSettings settings;
        friend bool operator==(const Request &a, const Request &b)
        {
            return a.automatic == b.automatic && a.settings == b.settings;
        }
    };
    struct Result {
        Request request;
        ImportPreview preview;
        ImportSettings chosen; // the settings the cells were made with
        std::optional<PostSize> postSize;
        QImage fitted;   // the cells' picture fitted to the preview as it was asked for
        QImage original; // the picture as reduced, for the pane beside, until it has it
        QImage originalFitted;
    };
    struct Running {
        quint64 number;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void buildControls(SmileyIndex currentSmiley);
    QWidget *buildSmileys();
    void restoreSettings();
    void saveSettings() const;
    void widthChanged(int width);
    void heightChanged(int height);
    void settingsChanged();
    Request request() const;
    AllowedSmileys allowedSmileys() const;
    void start();
    void finished(quint64 number, std::optional<Result> result);
    void showChoice(const ImportSettings &chosen);

    std::shared_ptr<const ImportSource> source_;
    std::shared_ptr<const SmileyLooks> looks_;
    QPoint topLeft_;
    PostMeasure measure_;

    QSpinBox *width_ = nullptr;
    QSpinBox *height_ = nullptr;
    QCheckBox *keepAspect_ = nullptr;
    QLabel *landing_ = nullptr;
    QLabel *postSize_ = nullptr;
    // A box for each smiley offered one by one, by value; or, for many, one choice.
    std::vector<std::pair<SmileyIndex, QCheckBox *>> allowed_;
    QComboBox *smileys_ = nullptr;
    QCheckBox *emptyCell_ = nullptr;
    QRadioButton *automatic_ = nullptr;
    QRadioButton *byColour_ = nullptr;
    QRadioButton *byPicture_ = nullptr;
    QLabel *chosen_ = nullptr;
    QCheckBox *dithering_ = nullptr;
    QCheckBox *autoContrast_ = nullptr;
    QComboBox *background_ = nullptr;
    QCheckBox *lightBackground_ = nullptr;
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
