// The run-time engine: panels, controls, menus, graphs, popups, event loop,
// printing and the system seams. Plain-function face over Qt Widgets.
//
// Handles (panels, menu bars, plots) are positive integers; errors are
// negative return values. All calls are made on the GUI thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- events
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_KEYPRESS = 7,
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 11,
    EVENT_PANEL_SIZE = 12,
    EVENT_PANEL_MOVE = 13,
    EVENT_DISCARD = 15,
    EVENT_TIMER_TICK = 20,
    EVENT_RANGE_CHANGED = 21,   // a zoomable graph's x range changed (wheel, pan, region, ZoomGraph, SetGraphView)
};

// ---------------------------------------------------------------- callbacks
typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void* callbackData, int eventData1, int eventData2);
typedef void (*MenuCallbackPtr)(int menuBar, int menuItem, void* callbackData, int panel);

// Layout files name their callbacks; the names are bound through this table when a panel
// is loaded (a name that resolves to nothing is logged as a warning, category zempra.ui).
// The program registers its callbacks in one place before loading panels.
void RegisterCtrlCallback(const char* name, CtrlCallbackPtr fn);
void RegisterPanelCallback(const char* name, PanelCallbackPtr fn);
void RegisterMenuCallback(const char* name, MenuCallbackPtr fn);
CtrlCallbackPtr FindCtrlCallback(const char* name);
PanelCallbackPtr FindPanelCallback(const char* name);
MenuCallbackPtr FindMenuCallback(const char* name);

// ---------------------------------------------------------------- errors
enum {
    UIENoError = 0,
    UIEHandleInvalid = -2,
    UIEResourceNotFound = -12,
    UIEFileNotFound = -13,
    UIECtrlNotFound = -14,
    UIEAttributeNotSupported = -21,
    UIEInvalidIndex = -25,
    UIEValueIsNotInList = -27,
    UIEMenuItemNotFound = -30,
    UIEOutOfMemory = -12 - 100,
    UIEInvalidArgument = -40,
};

// ---------------------------------------------------------------- colours
// 0xRRGGBB
enum : int {
    VAL_RED = 0xFF0000,
    VAL_GREEN = 0x00FF00,
    VAL_BLUE = 0x0000FF,
    VAL_BLACK = 0x000000,
    VAL_WHITE = 0xFFFFFF,
    VAL_MAGENTA = 0xFF00FF,
    VAL_YELLOW = 0xFFFF00,
    VAL_CYAN = 0x00FFFF,
    VAL_GRAY = 0x808080,
    VAL_LT_GRAY = 0xCCCCCC,
    VAL_DK_MAGENTA = 0x800080,
    VAL_TRANSPARENT = 0x1000000,
    VAL_DEFAULT_COLOR = -1,   // ATTR_TEXT_BGCOLOR: the style's own background
};
inline int MakeColor(int r, int g, int b) { return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF); }

// ---------------------------------------------------------------- attributes
enum {
    // panels
    ATTR_TITLE = 1000,
    ATTR_WIDTH,   // panels and controls, pixels
    ATTR_HEIGHT,
    ATTR_TOP,
    ATTR_LEFT,
    ATTR_BACKCOLOR,   // panel background
    ATTR_VISIBLE,     // panels and controls
    ATTR_CALLBACK_DATA,
    // controls
    ATTR_DIMMED = 1100,
    ATTR_LABEL_TEXT,   // label of a control (button text, check box text, or its labelFor QLabel)
    ATTR_MIN_VALUE,    // numerics: double
    ATTR_MAX_VALUE,
    ATTR_PRECISION,      // numerics: decimals shown
    ATTR_CTRL_MODE,      // VAL_HOT / VAL_INDICATOR / VAL_NORMAL
    ATTR_TEXT_BGCOLOR,   // background of the control's value area
    ATTR_TEXT_COLOR,
    ATTR_ENABLED,      // timers: 1 ticking, 0 stopped
    ATTR_INTERVAL,     // timers: seconds (double)
    ATTR_CTRL_VAL,     // same as GetCtrlVal (int only)
    ATTR_INCR_VALUE,   // numerics: step (double)
    ATTR_NUM_CELLS,    // not settable
    // numerics: 1 = what the user types is the program's to read (GetCtrlVal as text) and check: any text
    // may be typed, nothing is clamped to the range, commit on Enter or focus out after an edit
    ATTR_TYPED_ENTRY,
    ATTR_TOOLTIP_TEXT,   // string: the control's tooltip
    // table cells
    ATTR_CELL_TYPE = 1200,
    ATTR_CELL_DIMMED,
    ATTR_CELL_MODE,                     // VAL_HOT / VAL_INDICATOR
    ATTR_CELL_STATE = ATTR_CELL_MODE,   // synonym used for the ARB table cells
    ATTR_TEXT_BGCOLOR_CELL,
    // menus
    ATTR_MENU_NAME = 1300,   // text of a menu or menu item ("__" marks the mnemonic)
    ATTR_ITEM_NAME = ATTR_MENU_NAME,
    ATTR_CHECKED,
    ATTR_MENU_DIMMED,
    // graph cursors
    ATTR_CURSOR_MODE = 1400,
    ATTR_CURSOR_COLOR,
    // printing
    ATTR_ORIENTATION = 1500,   // VAL_PORTRAIT / VAL_LANDSCAPE
    ATTR_COLOR_MODE,           // VAL_BW / VAL_GRAYSCALE / VAL_COLOR
    ATTR_PRINT_AREA_WIDTH,
    ATTR_PRINT_AREA_HEIGHT,
};

enum { VAL_NORMAL = 0, VAL_INDICATOR = 1, VAL_HOT = 2, VAL_VALIDATE = 3 };
enum { VAL_FREE_FORM = 0, VAL_SNAP_TO_POINT = 1 };
enum { VAL_PORTRAIT = 0, VAL_LANDSCAPE = 1 };
// Colour is 0 so that a first print (settings never changed) is in colour.
enum { VAL_COLOR = 0, VAL_GRAYSCALE = 1, VAL_BW = 2 };

// ---------------------------------------------------------------- panels
// Loads panel `panelResourceId` of a layout resource file (e.g. "...\\zempra.uir").
// parent 0: top-level; otherwise a child shown in its own window above the parent.
int LoadPanel(int parentPanel, const char* resourceFile, int panelResourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int InstallPopup(int panel);      // modal; returns at once; popups stack
int RemovePopup(int removeAll);   // 0: the topmost popup; 1: all
int GetActivePanel();
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char* value);
int GetPanelAttribute(int panel, int attribute, int* value);
int GetPanelAttribute(int panel, int attribute, char* value);   // title, at most 255 bytes + NUL
int GetPanelMenuBar(int panel);
// The pointer handed to a callback as `callbackData`: the object a handler acts on (nullptr by default).
int SetPanelCallbackData(int panel, void* callbackData);
int SetCtrlCallbackData(int panel, int control, void* callbackData);
int SetMenuItemCallbackData(int menuBar, int menuItem, void* callbackData);
// The same for every control of a panel, or every item of a menu bar, whose callback is `fn`: the
// object of one handler, whatever the layout gives it. Returns how many, or an error.
int SetCtrlsCallbackData(int panel, CtrlCallbackPtr fn, void* callbackData);
int SetMenuItemsCallbackData(int menuBar, MenuCallbackPtr fn, void* callbackData);
int GetPanelCallbackData(int panel, void** callbackData);
int GetCtrlCallbackData(int panel, int control, void** callbackData);
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);
// Places a panel at the centre of its screen's available area, at the size it will be shown with.
int CentrePanel(int panel);
// Available area (without task bars) of the screen the panel is on, in the units of ATTR_TOP / ATTR_LEFT.
int GetScreenArea(int panel, int* top, int* left, int* height, int* width);

// ---------------------------------------------------------------- controls
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, char* value);   // text, at most 1023 bytes + NUL
int GetCtrlVal(int panel, int control, std::string* value);
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char* value);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, double* value);
int GetCtrlAttribute(int panel, int control, int attribute, char* value);
// Gives the keyboard focus to a control (now, or when its panel becomes active); the text of a
// numeric or string control is selected so that typing replaces it.
int SetActiveCtrl(int panel, int control);

// Rings and list boxes: items carry a label and an integer or real value.
// index -1 appends.
int InsertListItem(int panel, int control, int index, const char* label, int value);
int InsertListItem(int panel, int control, int index, const char* label, double value);
int ReplaceListItem(int panel, int control, int index, const char* label, int value);
int ReplaceListItem(int panel, int control, int index, const char* label, double value);
int DeleteListItem(int panel, int control, int index, int count);   // count -1: to the end
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int* count);
int GetCtrlIndex(int panel, int control, int* index);
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, char* label);
int GetValueFromIndex(int panel, int control, int index, int* value);
int GetValueFromIndex(int panel, int control, int index, double* value);
// Tab bars (QTabBar): the items are the tabs' labels (InsertListItem, ReplaceListItem, DeleteListItem,
// ClearListCtrl), the value is the current tab's index (SetCtrlVal, SetCtrlIndex); a change of tab by the
// user delivers value-changed then commit. A tab dragged out of the bar starts a drag of MIME type
// TAB_DRAG_MIME whose data is the tab's index in decimal; TabDragIndex reads it back (-1: not such a drag).
inline constexpr const char* TAB_DRAG_MIME = "application/x-zempra-document";
class QMimeData;
QMimeData* NewTabDragData(int index);
int TabDragIndex(const QMimeData* data);
// Many-row lists (point table): replaces every item at once, values = row index.
int SetListItems(int panel, int control, const std::vector<std::string>& labels);

// Tables: cells addressed (column, row), both from 1.
struct Point {
    int x;
    int y;
};
inline Point MakePoint(int x, int y) { return Point{x, y}; }
int SetTableCellVal(int panel, int control, Point cell, const char* value);
int SetTableCellVal(int panel, int control, Point cell, int value);
int GetTableCellVal(int panel, int control, Point cell, char* value);
int SetTableCellAttribute(int panel, int control, Point cell, int attribute, int value);
int GetTableCellAttribute(int panel, int control, Point cell, int attribute, int* value);
// The cell of the last click on a table (column, row from 1); (0,0) when none.
int GetActiveTableCell(int panel, int control, Point* cell);
int SetActiveTableCell(int panel, int control, Point cell);

// ---------------------------------------------------------------- menus
// Menu ids and item ids are the numbers of the layout; items created by
// NewMenuItem get fresh ids in 100..255.
int SetMenuBarAttribute(int menuBar, int menuOrItem, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int menuOrItem, int attribute, const char* value);
int GetMenuBarAttribute(int menuBar, int menuOrItem, int attribute, int* value);
int GetMenuBarAttribute(int menuBar, int menuOrItem, int attribute, char* value);
// Inserts an item into `menu` before `beforeItem` (-1: at the end). Returns its id or < 0.
int NewMenuItem(int menuBar, int menu, const char* itemName, int beforeItem, int shortcutKey, MenuCallbackPtr callback,
                void* callbackData);
int DiscardMenuItem(int menuBar, int menuItem);
// Runs the callback of a menu item as choosing it would.
int RunMenuItem(int menuBar, int menuItem);

// ---------------------------------------------------------------- graphs
enum { VAL_CHAR = 0, VAL_INTEGER = 1, VAL_SHORT_INTEGER = 2, VAL_FLOAT = 3, VAL_DOUBLE = 4 };
enum { VAL_THIN_LINE = 0, VAL_FAT_LINE = 1, VAL_SCATTER = 2, VAL_CONNECTED_POINTS = 3 };
enum { VAL_NO_POINT = 0, VAL_EMPTY_SQUARE = 1, VAL_SOLID_SQUARE = 2 };
enum { VAL_SOLID = 0, VAL_DASH = 1, VAL_DOT = 2 };
enum { VAL_IMMEDIATE_DRAW = 0, VAL_DELAYED_DRAW = 1, VAL_NO_DRAW = 2 };
enum { VAL_XAXIS = 0, VAL_LEFT_YAXIS = 1 };
enum { VAL_MANUAL = 0, VAL_AUTOSCALE = 1 };
enum { VAL_ALL_PLOTS = -1 };

int PlotY(int panel, int control, const void* yArray, int numberOfPoints, int yDataType, int plotStyle, int pointStyle,
          int lineStyle, int pointFrequency, int color);
int PlotXY(int panel, int control, const void* xArray, const void* yArray, int numberOfPoints, int xDataType,
           int yDataType, int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color);
int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color);
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
int GetAxisScalingMode(int panel, int control, int axis, int* mode, double* min, double* max);
int RefreshGraph(int panel, int control);
int GetGraphCursor(int panel, int control, int cursorNumber, double* x, double* y);
int SetGraphCursor(int panel, int control, int cursorNumber, double x, double y);
int GetGraphCursorIndex(int panel, int control, int cursorNumber, int* plotHandle, int* arrayIndex);
int SetCursorAttribute(int panel, int control, int cursorNumber, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursorNumber, int attribute, int* value);
// Panel coordinates -> graph coordinates; returns 1 inside the plotting area, 0 outside, < 0 on error.
int GetGraphCoordsFromPoint(int panel, int control, Point point, double* x, double* y);
// Mouse position relative to the panel (control 0) or to a control.
int GetRelativeMouseState(int panel, int control, int* x, int* y, int* leftDown, int* rightDown, int* keys);
// Cursor codes: -1 back to normal, VAL_DEFAULT_CURSOR 0, VAL_HOUR_GLASS_CURSOR 3, 14 pointing hand.
enum { VAL_DEFAULT_CURSOR = 0, VAL_HOUR_GLASS_CURSOR = 3, VAL_POINTING_FINGER_CURSOR = 14 };
int SetMouseCursor(int cursorCode);
// Graphs whose layout sets the property zoom: the wheel zooms the x axis around the mouse (with Ctrl
// the y axis), the middle button pans, a right-button drag zooms to the region drawn, always inside the ranges of the
// layout or last set by SetAxisScalingMode. ZoomGraph zooms x by 2 around the middle of the view, or fits the whole
// range.
enum { VAL_ZOOM_IN = 0, VAL_ZOOM_OUT = 1, VAL_ZOOM_FIT = 2 };
int ZoomGraph(int panel, int control, int action);
// A view (x and y ranges) shown again, kept within the ranges zoom goes back to, which stay as they are (the
// view of a document shown again); GetAxisScalingMode reads the view.
int SetGraphView(int panel, int control, double xMin, double xMax, double yMin, double yMax);
// Shows the x range from..to on a zoomable graph, moved inside the range of the layout (or last set by
// SetAxisScalingMode), which stays the limit of the zoom.
int SetGraphView(int panel, int control, double from, double to);
// 1 when a plot of the graph is drawn as markers at the present x range (the layout's pointMarkers), else 0.
int GraphMarksPoints(int panel, int control);
// Tests: `steps` notches of the wheel (positive zooms in) over graph coordinates (x, y).
int UserGraphWheel(int panel, int control, double x, double y, int steps, int ctrl);
// Modifier keys held at a graph press.
enum { VAL_SHIFT_KEY = 1, VAL_CTRL_KEY = 2, VAL_ALT_KEY = 4 };
// The mouse of the current or last left-button gesture on a graph: graph coordinates at the last press,
// drag or release, as the mouse gave them (before cursor 1 snaps to a plot), and the keys held at the press.
int GetGraphMouse(int panel, int control, double* x, double* y, int* keys);
// A shaded band over the x range from..to (full height, under the grid and the plots); from > to hides it.
int SetGraphBand(int panel, int control, double from, double to, int color);
int GetGraphBand(int panel, int control, double* from, double* to);   // from > to when hidden
// Vertical marker lines 1 and 2, dashed and labelled at the top (to tell them from data); a NaN x hides one.
int SetGraphMarker(int panel, int control, int marker, double x, const char* label, int color);
int GetGraphMarker(int panel, int control, int marker, double* x);   // NaN when hidden
// Shaded runs of points {first, last}: full height from first - 0.5 to last + 0.5, at least a pixel
// wide, over the band and under the grid and plots; an empty list shows none.
int SetGraphShading(int panel, int control, std::vector<std::pair<int, int>> runs, int color);
int GetGraphShading(int panel, int control, std::vector<std::pair<int, int>>* runs);
// On: the y axis fits the values in view (5 % margin, at least 8), again as plots or the x range
// change (not under a left-button gesture: at its end), inside the range of the layout; off: back
// to that range.
int SetGraphAutoY(int panel, int control, int on);
// An axis shown in other units: its values read `origin + scale * value`, ticks at round numbers of that unit,
// which an engineering prefix (n, µ, m, k, M) chosen from the visible range keeps short; the axis title is
// "<title> (<prefix><symbol>)". The plots, the cursor, the mouse and the zoom stay in the graph's own values.
// A scale of 0 (or not finite) shows the plain values again, without a title.
int SetGraphAxisUnits(int panel, int control, int axis, double scale, double origin, const char* symbol,
                      const char* title);
// The axis title and tick labels as the axis shows them at its present range (tests, help pictures).
int GetGraphAxisLabels(int panel, int control, int axis, std::string* title, std::vector<std::string>* ticks);
// Number of plots on a graph (tests, diagnostics).
int GetNumGraphPlots(int panel, int control);
// Copy of a plot's data (tests, printing).
int GetPlotData(int panel, int control, int plotHandle, std::vector<double>* x, std::vector<double>* y, int* color);
// A plot shown only beside the others (a reference to compare with): cursor 1 never snaps to it and its
// points are never drawn as markers. Plots are drawn in the order they were made: make it first to have it under.
int SetPlotReference(int panel, int control, int plotHandle, int on);

// ---------------------------------------------------------------- numbers shown
// The decimal mark ('.' or ',') of numeric controls, numbers set on text controls, graph tick labels, the number
// dialog and FormatNumber; numeric controls read either mark. Values and what GetCtrlVal returns as a number are
// not affected. '.' at start.
void SetDecimalMark(char mark);
char GetDecimalMark();
// One double through one printf conversion ("%.4g", "%.2f", "%+.1f"), shown with the decimal mark.
std::string FormatNumber(double value, const char* conversion);

// ---------------------------------------------------------------- popups
int MessagePopup(const char* title, const char* message);
enum {
    VAL_GENERIC_POPUP_NO_CTRL = 0,
    VAL_GENERIC_POPUP_BTN1 = 1,
    VAL_GENERIC_POPUP_BTN2 = 2,
    VAL_GENERIC_POPUP_BTN3 = 3
};
// Returns the button chosen (1..3). Buttons with an empty or null label are not shown.
int GenericMessagePopup(const char* title, const char* message, const char* button1, const char* button2,
                        const char* button3, char* responseBuffer, int maxResponseLength, int buttonAlignment,
                        int activeControl, int enterButton, int escapeButton);
int ConfirmPopup(const char* title, const char* message);   // 1 yes, 0 no
enum { VAL_OK_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_SELECT_BUTTON = 2, VAL_LOAD_BUTTON = 3 };
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };
// fileTypeList: "*.arb;*.trc". pathName receives the chosen path (at most 1023 bytes + NUL).
// With no defaultDirectory, the dialog opens in the folder of the last file chosen (SetFileSelectDirectory
// gives it at start-up, GetFileSelectDirectory keeps it: "" until a file is chosen), or when there is none
// or it is gone, in the user's documents folder, else the home folder.
int SetFileSelectDirectory(const std::string& directory);
std::string GetFileSelectDirectory();
int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec, const char* fileTypeList,
                    const char* title, int buttonLabel, int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char* pathName);

// Asks for one number (title, label, the value shown first, range, decimals). 1 and *value set, or 0 cancelled.
int PromptNumber(const char* title, const char* label, double* value, double min, double max, int decimals);
// The system clipboard as plain text.
int SetClipboardText(const char* text);
int GetClipboardText(std::string* text);

// ---------------------------------------------------------------- printing
int GetPrintAttribute(int attribute, int* value);
int SetPrintAttribute(int attribute, int value);
int SetPrintAttributeEx(int attribute, int value);
// A print to file is made in a private temporary folder, then handed whole to this writer (the
// application's save routine: true when written). Without one, the print to file fails.
using PrintFileWriter = bool (*)(const std::string& path, const std::string& bytes);
void SetPrintFileWriter(PrintFileWriter writer);
// Prints the panel through the print dialog (confirmDialog 1). 0 printed, < 0 cancelled or failed.
enum { VAL_VISIBLE_AREA = 0, VAL_FULL_PANEL = 1 };
int PrintPanel(int panel, const char* fileName, int scaling, int area, int confirmDialog);
enum { UIEPrinterCancelled = -60, UIEPrintingFailed = -61 };
// A page of one graph: the header lines (the first in bold) at the top, the graph drawn as vectors with its axis
// titles over the rest of the page, the read-out lines under it.
struct GraphPage {
    std::vector<std::string> header;
    std::string xTitle, yTitle;
    std::vector<std::string> readouts;
};
// Prints the page through the print dialog (confirmDialog 1), or to the PDF file fileName without it.
// 0 printed, < 0 cancelled or failed, as PrintPanel.
int PrintGraph(int panel, int control, const GraphPage& page, const char* fileName, int confirmDialog);

// ---------------------------------------------------------------- loop
int RunUserInterface();   // returns the code given to QuitUserInterface
int QuitUserInterface(int returnCode);
int ProcessDrawEvents();
int ProcessSystemEvents();
int SetWaitCursor(int on);          // nests: each 1 has its 0
int Delay(double seconds);          // keeps drawing; no user input is handled meanwhile
void SetDelayScale(double scale);   // tests: scales every Delay (0 makes them instant)

// ---------------------------------------------------------------- files and system
// The program's own files (zempra.uir, toolbar/, help/): the executable's directory when they are
// beside it (build tree, portable copy), else <prefix>/share/zempra of an installed tree (bin/ beside share/).
int GetProjectDir(char* directory);   // at most 299 bytes + NUL
std::string GetProjectDirectory();
std::string ProjectDirectoryOf(const std::string& executableDir);
// Last-modification date of a file; 0 success, < 0 when it does not exist.
int GetFileDate(const char* fileName, int* month, int* day, int* year);
int OpenDocumentInDefaultViewer(const char* path, int showMode);
int InetLaunchDefaultWebBrowser(const char* url);

// ---------------------------------------------------------------- system seam
// Everything that asks the user or the system goes through one seam.
// Tests install their own to answer and to record what was asked.
struct UiSeam {
    virtual ~UiSeam() = default;
    virtual void message(const std::string& title, const std::string& text) = 0;
    // Returns 1..3.
    virtual int question(const std::string& title, const std::string& text, const std::string& b1,
                         const std::string& b2, const std::string& b3, int enterButton, int escapeButton) = 0;
    // Returns VAL_NO_FILE_SELECTED / VAL_EXISTING_FILE_SELECTED / VAL_NEW_FILE_SELECTED.
    virtual int fileSelect(const std::string& directory, const std::string& defaultFile, const std::string& filter,
                           const std::string& title, int buttonLabel, std::string* path) = 0;
    // Shows the print dialog (orientation and colour mode preset and read back); returns true to print.
    // *target receives a PDF path instead of a printer when not empty.
    virtual bool printDialog(int* orientation, int* colorMode, std::string* pdfTarget) = 0;
    virtual bool openDocument(const std::string& path) = 0;
    virtual bool openUrl(const std::string& url) = 0;
    // One number (PromptNumber); returns false when cancelled. A seam without it cancels.
    virtual bool number(const std::string& title, const std::string& label, double* value, double min, double max,
                        int decimals) {
        return false;
    }
};
// Installs a seam (the engine keeps ownership of none); nullptr restores the real dialogs.
void SetUiSeam(UiSeam* seam);
UiSeam* GetUiSeam();

// ---------------------------------------------------------------- engine set-up
// Creates the application object if none exists (argc/argv may be null).
void InitUserInterface(int* argc, char** argv);
// Test helpers: simulate a user on a control, as the engine does for real input.
// Sets the value then delivers value-changed then commit.
int UserSetCtrlVal(int panel, int control, double value);
int UserSetCtrlVal(int panel, int control, const char* value);
int UserClickCtrl(int panel, int control);   // command buttons: commit; tables: click on active cell
int UserClickTableCell(int panel, int control, Point cell);
int UserSelectMenuItem(int menuBar, int menuItem);
// Graph mouse, in graph coordinates: press (left click or double click), drags, release.
// keys: VAL_SHIFT_KEY, VAL_CTRL_KEY, VAL_ALT_KEY held at the press.
int UserGraphPress(int panel, int control, double x, double y, bool doubleClick, int keys = 0);
int UserGraphDrag(int panel, int control, double x, double y);
int UserGraphRelease(int panel, int control, double x, double y);
// Fires the timer control once as a tick would.
int UserTimerTick(int panel, int control);
// A key combination typed in a panel ("Ctrl+Z", "F1"): menu shortcuts first, then the focus widget.
int UserPressKeys(int panel, const char* keys);
// Delivers a panel event (close, resize) as the window system would.
int UserPanelEvent(int panel, int event);
// Number of popups currently installed; the topmost one (0 when none).
int GetPopupDepth();
int GetTopPopup();
// The Qt widget behind a panel or control, for code that needs Qt directly.
class QWidget;
QWidget* GetPanelWidget(int panel);
QWidget* GetPanelContentWidget(int panel);   // the widget the panel's controls sit in
QWidget* GetCtrlWidget(int panel, int control);
// A catalogue text for a Qt widget made directly: "__x" marks the mnemonic x, "&" stays itself.
class QString;
QString MnemonicText(const char* text);
