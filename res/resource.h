/*
 * Gives each dialog, icon, control, menu command and string a fixed number, grouped by the part of
 * the program that uses it. Dialog ids select a template in FindDialogTemplate, control ids
 * identify controls within a template, and string ids go to res::LoadResourceString, often then
 * filled by FillTemplate. The compiler does not check that two names differ in value, and control
 * groups of different dialogs do share values. A new id therefore has to be checked by hand.
 */
#pragma once

// Resource and control ids shared by the windows, the publisher and the resource data.

// Dialog templates, the HTML page of the category dialog and the icon.
constexpr int IDD_ABOUTBOX = 100;
// Dialog ids overlap string ids in value (101 to 103 also appear as IDS_ ids); the two kinds are
// passed to different lookups.
constexpr int IDD_TABLOOM_DIALOG = 102;
// No dialog template carries this id, so FindDialogTemplate returns nullptr for it.
constexpr int IDR_HTML_CATEGORYNAME = 103;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_CATEGORYNAME = 129;

// Standard commands.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Controls of the record-entry dialog.
constexpr int IDC_ADD = 1000;
constexpr int IDC_RECORD_LIST = 1001;
constexpr int IDC_DATA1 = 1002;
constexpr int IDC_DATA2 = 1003;
constexpr int IDC_DATA3 = 1004;
constexpr int IDC_DATA4 = 1005;
// These read-only fields show the category names; their texts also give IDC_DATA1 to IDC_DATA4
// their screen-reader names.
constexpr int IDC_CATEGORY1 = 1006;
constexpr int IDC_CATEGORY2 = 1007;
constexpr int IDC_CATEGORY3 = 1008;
constexpr int IDC_CATEGORY4 = 1009;
constexpr int IDC_DELETE = 1010;
constexpr int IDC_CLEAR_ALL = 1011;
constexpr int IDC_FINISH = 1012;
constexpr int IDC_CHANGE_CATEGORY = 1014;

// Controls of the category names dialog.
constexpr int IDC_NAME1 = 1002;
constexpr int IDC_NAME2 = 1003;
constexpr int IDC_NAME3 = 1008;
constexpr int IDC_NAME4 = 1009;
constexpr int IDC_NEXT = 1011;

// The commands of the window menu.
constexpr unsigned IDM_ABOUTBOX = 0x0010;
// Menu commands step by 0x10 and are unsigned, unlike the int dialog and control ids.
constexpr unsigned IDM_VIEW_IN_BROWSER = 0x0020;
constexpr unsigned IDM_SAVE_PAGE = 0x0030;
constexpr unsigned IDM_UNDO = 0x0040;
constexpr unsigned IDM_REDO = 0x0050;
constexpr unsigned IDM_FINISH_ELSEWHERE = 0x0060;

// String table.
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDS_FILL_IN_DATA = 102;
constexpr unsigned IDS_TWO_CATEGORIES = 103;
constexpr unsigned IDS_DOCUMENT = 105;
constexpr unsigned IDS_PAGE_HEAD = 106;
constexpr unsigned IDS_RECORD = 107;
constexpr unsigned IDS_FIELD1 = 108;
constexpr unsigned IDS_FIELD2 = 109;
constexpr unsigned IDS_FIELD3 = 110;
constexpr unsigned IDS_FIELD4 = 111;
constexpr unsigned IDS_SORT_STYLESHEET = 112;
constexpr unsigned IDS_STYLE_BODY = 113;
constexpr unsigned IDS_STYLE_HEAD = 114;
constexpr unsigned IDS_STYLE_IDS = 115;
constexpr unsigned IDS_PAGE_LABEL = 116;
constexpr unsigned IDS_PAGE_SEARCH_BOX = 117;
constexpr unsigned IDS_PAGE_ISLANDS = 118;
constexpr unsigned IDS_PAGE_WORKING_COPY = 119;
constexpr unsigned IDS_PAGE_SORT = 120;
constexpr unsigned IDS_PAGE_SYNC_START = 122;
constexpr unsigned IDS_PAGE_SYNC_MIDDLE = 123;
constexpr unsigned IDS_PAGE_SYNC_END = 124;
// The four sort-button strings are not consecutive: buttons 1 and 2 are 125 and 126, and buttons 3
// and 4 are 131 and 132. So no button's string can be reached by adding a position to
// IDS_SORT_BUTTON1.
constexpr unsigned IDS_SORT_BUTTON1 = 125;
constexpr unsigned IDS_SORT_BUTTON2 = 126;
constexpr unsigned IDS_ROW_START = 127;
constexpr unsigned IDS_ROW_END = 128;
constexpr unsigned IDS_SEARCH_START = 129;
constexpr unsigned IDS_SEARCH_END = 130;
constexpr unsigned IDS_SORT_BUTTON3 = 131;
constexpr unsigned IDS_SORT_BUTTON4 = 132;
constexpr unsigned IDS_CELL_HANDLERS = 133;
constexpr unsigned IDS_LINK_START = 134;
constexpr unsigned IDS_LINK_MIDDLE = 135;
constexpr unsigned IDS_LINK_END = 136;
constexpr unsigned IDS_OUT_OF_MEMORY = 137;
constexpr unsigned IDS_NOT_WRITTEN = 138;
constexpr unsigned IDS_NOT_WRITTEN_FILE = 139;
constexpr unsigned IDS_VIEW_IN_BROWSER = 140;
constexpr unsigned IDS_PRESS_FINISH_FIRST = 141;
constexpr unsigned IDS_OPEN_BY_HAND = 142;
constexpr unsigned IDS_NOT_SERVED = 143;
// The command line's help and messages.
constexpr unsigned IDS_CLI_DESCRIPTION = 144;
constexpr unsigned IDS_CLI_VIEW = 145;
constexpr unsigned IDS_CLI_NO_BROWSER = 146;
constexpr unsigned IDS_CLI_PORT = 147;
constexpr unsigned IDS_CLI_FOLDER = 148;
constexpr unsigned IDS_CLI_NO_FOLDER = 149;
constexpr unsigned IDS_CLI_NOT_A_FOLDER = 150;
constexpr unsigned IDS_CLI_NO_PAGE = 151;
constexpr unsigned IDS_CLI_BAD_PORT = 152;
constexpr unsigned IDS_CLI_NOT_SERVED = 153;
constexpr unsigned IDS_CLI_BROWSER_FAILED = 154;
constexpr unsigned IDS_CLI_NO_DISPLAY = 155;
constexpr unsigned IDS_CLI_VIEW_ONLY = 156;
constexpr unsigned IDS_CLI_ONE_FOLDER = 157;
constexpr unsigned IDS_CLI_TRY_HELP = 158;
constexpr unsigned IDS_CLI_HELP = 159;
// Saving the page for today's browsers.
constexpr unsigned IDS_SAVE_PAGE = 180;
// This block is listed after the command-line block and is higher in value, 180 to 191. The folder
// block below it takes 170 to 173, between the two.
constexpr unsigned IDS_SAVE_PRESS_FINISH_FIRST = 181;
constexpr unsigned IDS_SAVE_PAGE_CAPTION = 182;
constexpr unsigned IDS_SAVE_PAGE_FILTER = 183;
constexpr unsigned IDS_EXPORT_CANNOT_READ = 184;
constexpr unsigned IDS_EXPORT_NOT_SAVED = 185;
constexpr unsigned IDS_EXPORT_NOT_TABLOOMS_PAGE = 186;
constexpr unsigned IDS_EXPORT_END_TAG = 187;
constexpr unsigned IDS_CLI_EXPORT_PAGE = 188;
constexpr unsigned IDS_SAVE_PAGE_NAME = 189;
constexpr unsigned IDS_CLI_NOT_WITH_EXPORT = 190;
constexpr unsigned IDS_CLI_EXPORT_NEEDS_FILE = 191;
// Opening a folder: the command line's --choose-folder and the folder chooser.
constexpr unsigned IDS_CLI_CHOOSE_FOLDER = 170;
constexpr unsigned IDS_CLI_FOLDER_OR_CHOOSE = 171;
constexpr unsigned IDS_CLI_NOT_WITH_VIEW = 172;
constexpr unsigned IDS_CHOOSE_FOLDER = 173;

// Nothing a person typed is lost: undo, the close question, the files' owner, another folder.
constexpr unsigned IDS_UNDO_MENU = 200;
constexpr unsigned IDS_REDO_MENU = 201;
constexpr unsigned IDS_UNDO_NOTHING = 202;
constexpr unsigned IDS_REDO_NOTHING = 203;
constexpr unsigned IDS_ACTION_ADD = 204;
constexpr unsigned IDS_ACTION_DELETE = 205;
constexpr unsigned IDS_ACTION_CLEAR_ALL = 206;
constexpr unsigned IDS_ACTION_CHANGE_CATEGORY = 207;
constexpr unsigned IDS_UNPUBLISHED_HEAD = 208;
constexpr unsigned IDS_UNPUBLISHED_NEW_RECORD = 209;
constexpr unsigned IDS_UNPUBLISHED_NEW_RECORDS = 210;
constexpr unsigned IDS_UNPUBLISHED_DELETED_RECORD = 211;
constexpr unsigned IDS_UNPUBLISHED_DELETED_RECORDS = 212;
constexpr unsigned IDS_UNPUBLISHED_ORDER = 213;
constexpr unsigned IDS_UNPUBLISHED_CATEGORIES = 214;
constexpr unsigned IDS_CLOSE_QUESTION = 215;
constexpr unsigned IDS_CLOSE_PUBLISH = 216;
constexpr unsigned IDS_CLOSE_DISCARD = 217;
constexpr unsigned IDS_CANCEL = 218;
constexpr unsigned IDS_OWNER_CHANGED = 219;
constexpr unsigned IDS_OWNER_NOT_READ = 220;
constexpr unsigned IDS_OVERWRITE = 221;
constexpr unsigned IDS_VIEW_UNPUBLISHED = 222;
constexpr unsigned IDS_FINISH_AND_VIEW = 223;
constexpr unsigned IDS_VIEW_LAST = 224;
constexpr unsigned IDS_SAVE_PAGE_OWN_FILE = 225;
constexpr unsigned IDS_FINISH_ELSEWHERE = 226;
constexpr unsigned IDS_FINISH_ELSEWHERE_CAPTION = 227;
constexpr unsigned IDS_WINDOW_TITLE = 228;
constexpr unsigned IDS_FOLDER_HOLDS_OTHER_FILES = 229;
constexpr unsigned IDS_WRITE_HERE = 230;
constexpr unsigned IDS_CHOOSE_ANOTHER = 231;
constexpr unsigned IDS_FOLDER_NOT_MADE = 232;
constexpr unsigned IDS_CLI_NO_DISPLAY_FOR_WINDOW = 233;
constexpr unsigned IDS_NO_DISPLAY_SET = 234;
constexpr unsigned IDS_NO_DISPLAY_REACHED = 235;
// Reading a published folder back, and names that are no file to read or write.
constexpr unsigned IDS_READ_FAILURE = 350;
// DescribeReadFailure fills IDS_READ_FAILURE with the file and reason. It fills this one with the
// file, line, column and reason, in that order.
constexpr unsigned IDS_READ_FAILURE_AT = 351;
// These are the reasons for a name that is no regular file, given before anything is opened.
constexpr unsigned IDS_REASON_FOLDER = 352;
constexpr unsigned IDS_REASON_SYMBOLIC_LINK = 353;
constexpr unsigned IDS_REASON_NAMED_PIPE = 354;
constexpr unsigned IDS_REASON_DEVICE = 355;
constexpr unsigned IDS_REASON_SOCKET = 356;
constexpr unsigned IDS_REASON_NOT_A_FILE = 357;
// These reasons come from checking the bytes before expat sees them; each carries the line and
// column of the offending byte.
constexpr unsigned IDS_REASON_NOT_UTF8 = 358;
constexpr unsigned IDS_REASON_NUL = 359;
constexpr unsigned IDS_REASON_EMPTY = 360;
// Reasons 361 to 376 come from RecordDataReader with a line and column. Element names are filled
// in with angle brackets, so IDS_REASON_WRONG_FIELD for fld3 met where fld2 was due is filled with
// "<fld3>" and "<fld2>".
constexpr unsigned IDS_REASON_ROOT_ELEMENT = 361;
constexpr unsigned IDS_REASON_NOT_A_RECORD = 362;
constexpr unsigned IDS_REASON_MORE_AFTER_END = 363;
constexpr unsigned IDS_REASON_RECORD_ENDS_EARLY = 364;
constexpr unsigned IDS_REASON_WRONG_FIELD = 365;
constexpr unsigned IDS_REASON_AFTER_LAST_FIELD = 366;
constexpr unsigned IDS_REASON_ELEMENT_IN_FIELD = 367;
constexpr unsigned IDS_REASON_TEXT_BETWEEN = 368;
// These three take no argument: the reader refuses a comment, a document type or a processing
// instruction wherever it meets one.
constexpr unsigned IDS_REASON_COMMENT = 369;
constexpr unsigned IDS_REASON_DOCUMENT_TYPE = 370;
constexpr unsigned IDS_REASON_PROCESSING_INSTRUCTION = 371;
// This is filled with the name of an undefined entity reference; when that name cannot be found,
// IDS_REASON_NOT_WELL_FORMED is used with expat's own words instead.
constexpr unsigned IDS_REASON_ENTITY = 372;
// This is used for expat's no-elements, unclosed-token and unclosed-CDATA errors, each taken as a
// file that stops too soon.
constexpr unsigned IDS_REASON_CUT_SHORT = 373;
constexpr unsigned IDS_REASON_NOT_WELL_FORMED = 374;
constexpr unsigned IDS_REASON_ATTRIBUTES = 375;
// This is filled with the encoding the XML declaration names, when that is not UTF-8 in any letter
// case.
constexpr unsigned IDS_REASON_ENCODING = 376;
constexpr unsigned IDS_REASON_PAGE_CHANGED = 377;
// Tables: reading CSV and tab-separated text, and the command line's --publish and --export-csv.
constexpr unsigned IDS_CLI_PUBLISH = 300;
constexpr unsigned IDS_CLI_EXPORT_CSV = 301;
constexpr unsigned IDS_CLI_COLUMNS = 302;
constexpr unsigned IDS_CLI_DELIMITER = 303;
constexpr unsigned IDS_CLI_ENCODING = 304;
constexpr unsigned IDS_CLI_BAD_COLUMNS = 305;
constexpr unsigned IDS_CLI_BAD_DELIMITER = 306;
constexpr unsigned IDS_CLI_BAD_ENCODING = 307;
constexpr unsigned IDS_CLI_PUBLISH_ONLY = 308;
constexpr unsigned IDS_CLI_NOT_WITH = 309;
constexpr unsigned IDS_CLI_PUBLISH_NEEDS_FILE = 310;
constexpr unsigned IDS_CLI_EXPORT_CSV_NEEDS_FILE = 311;
constexpr unsigned IDS_TABLE_CANNOT_READ = 312;
constexpr unsigned IDS_TABLE_CANNOT_READ_AT = 313;
constexpr unsigned IDS_TABLE_QUOTE_NOT_CLOSED = 314;
constexpr unsigned IDS_TABLE_NUL = 315;
constexpr unsigned IDS_TABLE_CONTROL = 316;
constexpr unsigned IDS_TABLE_NOT_ENCODING = 317;
constexpr unsigned IDS_TABLE_COLUMN_LEFT_OUT = 318;
constexpr unsigned IDS_TABLE_COLUMNS_LEFT_OUT = 319;
constexpr unsigned IDS_TABLE_COLUMN_RUN = 320;
constexpr unsigned IDS_TABLE_LIST_NEXT = 321;
constexpr unsigned IDS_TABLE_LIST_LAST = 322;
constexpr unsigned IDS_TABLE_TOO_MANY_COLUMNS = 323;
constexpr unsigned IDS_TABLE_NO_SUCH_COLUMN = 324;
constexpr unsigned IDS_TABLE_NAME_MISSING = 325;
constexpr unsigned IDS_TABLE_NO_ROWS = 326;
constexpr unsigned IDS_CLI_NO_TABLE = 327;
constexpr unsigned IDS_CSV_NOT_SAVED = 328;
// The string ids in use span 101 to 159, 170 to 173, 180 to 191, 200 to 235, 300 to 329 and 350 to
// 377, though not every value in those spans is taken. A new string must match none of the
// constants listed.
constexpr unsigned IDS_TABLE_NO_SUCH_COLUMN_OF_ONE = 329;
