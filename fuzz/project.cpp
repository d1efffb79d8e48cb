// Arbitrary bytes as a project file: decoded, exported as smile source, and drawn into
// the grid control the way the window's timer draws it, at an origin the bytes choose.
#include "text/SmileSource.h"
#include "platform/CellGrid.h"
#include "view/GridDrawer.h"
#include "storage/ProjectFile.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Fixture {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CellGrid> view;
    GridDrawer *drawer = nullptr; // a child of view
    TSmileyPalette palette;
};

// Lives until the process ends: libFuzzer exits without unwinding, and tearing down a
// QApplication at exit buys nothing.
Fixture *fixture = nullptr;

// A short input repeated to a whole block, so small inputs still fill every cell.
QByteArray wholeBlock(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() >= ProjectFile::FileBytes)
        return bytes;
    return bytes.repeated(ProjectFile::FileBytes / bytes.size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fixture = new Fixture;
    fixture->app = std::make_unique<QApplication>(*argc, *argv);
    fixture->view = std::make_unique<CellGrid>();
    fixture->drawer = new GridDrawer(*fixture->view);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    TProjectGrid grid;
    grid.replaceCells(ProjectFile::decodeProject(wholeBlock(data, size)));

    const QByteArray text = BuildSmileSource(grid, fixture->palette);
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        std::abort();

    const ViewOrigin origin{data[0] % GridSize, data[size - 1] % GridSize};
    fixture->drawer->draw(grid, fixture->palette, origin);
    return 0;
}
