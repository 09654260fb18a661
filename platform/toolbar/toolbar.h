// Toolbar facility over QToolBar: items addressed by 1-based position.
#pragma once

#include "platform/ui/userint.h"

#include <string>
#include <vector>

typedef int ToolbarType;   // handle, 0 = none

enum {
    kSeparator = 0,
    kCommandButton = 1,
    kToggleButton = 2,   // picture toggle button
    kPlaceholder = 6,    // an empty slot without a control
    kText = 7,           // a text item, value set with Toolbar_SetItemVal
    kRing = 8,           // a drop-down list, entries set with Toolbar_SetRingItems
};
enum { kNoCallback = 0, kMenuCallback = 1, kControlCallback = 2 };
enum { END_OF_LIST = -1 };
enum { TOOLBAR_ATTR_BUTTON_SIZE = 1, TOOLBAR_ATTR_STYLE_FLAGS = 2, TOOLBAR_ATTR_TITLE = 3 };

int Toolbar_New(int parentPanel, int menuBar, const char* title, int top, int left, int conformBitmapColors,
                int conformToSystemColors, ToolbarType* newToolbar);
// position: 1-based, or END_OF_LIST to append. kMenuCallback runs menu item `menuItem` of the
// toolbar's menu bar; kControlCallback calls `controlCallback(panel, position, EVENT_COMMIT, data, 0, 0)`
// (a ring: eventData1 the entry chosen, from 0).
// imageFile: a path relative to the application directory, or absolute.
int Toolbar_InsertItem(ToolbarType toolbar, int position, int itemType, int active, const char* description,
                       int callbackType, int menuItem, CtrlCallbackPtr controlCallback, void* callbackData,
                       const char* imageFile);
int Toolbar_RemoveItem(ToolbarType toolbar, int position);   // END_OF_LIST: the last item
int Toolbar_SetItemVal(ToolbarType toolbar, int position, const char* value);
// A ring's entries and the one shown (its value); setting them calls nothing.
int Toolbar_SetRingItems(ToolbarType toolbar, int position, const std::vector<std::string>& entries, int shown);
int Toolbar_SetAttribute(ToolbarType toolbar, int attribute, int value);
int Toolbar_Display(ToolbarType toolbar);
int Toolbar_DimItem(ToolbarType toolbar, int position, int dim);
int Toolbar_Discard(ToolbarType toolbar);

// Inspection (tests): number of items; kind, description, dimmed state, value and image of one.
int Toolbar_GetNumItems(ToolbarType toolbar);
int Toolbar_GetItemInfo(ToolbarType toolbar, int position, int* itemType, std::string* description, int* dimmed,
                        std::string* value, std::string* imageFile);
// Presses a command or toggle button as a click would.
int Toolbar_ClickItem(ToolbarType toolbar, int position);
// Chooses entry `entry` of a ring as the user would; Toolbar_GetRingItems gives its entries.
int Toolbar_ChooseRingItem(ToolbarType toolbar, int position, int entry);
int Toolbar_GetRingItems(ToolbarType toolbar, int position, std::vector<std::string>* entries, int* shown);
