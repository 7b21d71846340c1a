// Numeric ids of the program's resources, commands and dialog controls.
#pragma once

namespace ids {

// Menus, toolbars, accelerators, frames, document templates
inline constexpr int IDR_MAINFRAME = 1030; // frame: title string, icon, menu, toolbar, accelerators
inline constexpr int IDR_PREVIEW = 1070;   // preview template: menu, icon, document string
inline constexpr int IDR_TRAY = 1060;      // tray menu; also the tray icon id

// Commands (the framework's standard ids and the program's own)
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;    // also the toolbar's control-bar id 0xE800
inline constexpr int ID_VIEW_STATUS_BAR = 59393; // also the status bar's control-bar id 0xE801
inline constexpr int ID_MENUBAR = 0xE81A;
inline constexpr int ID_SEPARATOR = 0;

inline constexpr int ID_VIEW_CLOSEALL = 34002;
inline constexpr int ID_VIEW_OPTIONS = 34006;
inline constexpr int ID_VIEW_PREVIEW = 34007;
inline constexpr int ID_SHOW_MAINWINDOW = 34010;
inline constexpr int ID_LANGUAGE_ENGLISH = 34018;
inline constexpr int ID_LANGUAGE_SERBIAN = 34019;

// Strings (command prompts use the command's id)
inline constexpr int AFX_IDS_APP_TITLE = 57344;   // "Quorvanel"
inline constexpr int AFX_IDS_IDLEMESSAGE = 57345; // "Spreman"
inline constexpr int IDS_EMPTY_PHOTO_FOLDER = 1035;
inline constexpr int IDS_BAD_DATABASE = 1057;
inline constexpr int IDS_OPTIONS_CAPTION = 1066;
inline constexpr int IDS_OPTIONS_OK = 1068;
inline constexpr int IDS_OPTIONS_CANCEL = 1069;
inline constexpr int IDS_COL_DATETIME = 1071;
inline constexpr int IDS_COL_MEDIAID = 1073;
inline constexpr int IDS_COL_NAME = 1074;
inline constexpr int IDS_COL_EVENT = 1075;
inline constexpr int IDS_COL_TERMINAL = 1077;
inline constexpr int IDS_NOTIFIER_TEXT = 1100; // "Quorvanel je aktivan"
inline constexpr int IDS_MANUAL = 1104;        // "Ručno"
inline constexpr int IDS_RESTART_LANGUAGE = 1107;

// Bitmaps
inline constexpr int IDB_FRAME_TOOLBAR = 1030; // the frame's own four-image toolbar bitmap
inline constexpr int IDB_NOPHOTO = 1039;
inline constexpr int IDB_TERMINAL = 1041;
inline constexpr int IDB_TOOLBAR_OLD = 1055;
inline constexpr int IDB_TOOLBAR_32 = 1064;
inline constexpr int IDB_TOOLBAR_OLD_DISABLED = 1065;
inline constexpr int IDB_NOSNAPSHOT = 1109;
inline constexpr int IDB_NOTIFIER_SKIN = 1111;
inline constexpr int IDB_SPLASH = 1119;
inline constexpr int IDB_ABOUT_BANNER = 1120;
inline constexpr int IDB_UNKNOWN_PERSON = 1122;
inline constexpr int IDB_TOOLBAR_HICOLOR = 1125;

// Icons
inline constexpr int IDI_MAINFRAME = 1030;
inline constexpr int IDI_PREVIEW = 1070;
inline constexpr int IDI_CAMERA = 1106;
inline constexpr int IDI_TRAY = 1113;

// Dialogs and their controls
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr int IDD_LOCK = 129;
inline constexpr int IDC_LOCK_TEXT = 1001;
inline constexpr int IDC_LOCK_NOW = 1002;

inline constexpr int IDD_PREVIEW_FORM = 1001;
inline constexpr int IDC_LIST = 10035;
inline constexpr int IDC_STATIC_FROM = 1079;
inline constexpr int IDC_DATE_FROM = 10076;
inline constexpr int IDC_TIME_FROM = 10077;
inline constexpr int IDC_FILTERS = 10169;
inline constexpr int IDC_STATIC_TO = 10080;
inline constexpr int IDC_DATE_TO = 1077;
inline constexpr int IDC_TIME_TO = 1080;
inline constexpr int IDC_REFRESH = 1078;
inline constexpr int IDC_SNAPSHOT = 10038;
inline constexpr int IDC_EMPLOYEE_PHOTO = 10081;
inline constexpr int IDC_SHOW = 10111;
inline constexpr int IDC_LBL_NAME = 10089;
inline constexpr int IDC_LBL_MEDIAID = 10090;
inline constexpr int IDC_LBL_DATETIME = 10091;
inline constexpr int IDC_LBL_EVENT = 10092;
inline constexpr int IDC_LBL_TERMINAL = 10093;
inline constexpr int IDC_CAP_NAME = 10094;
inline constexpr int IDC_CAP_MEDIAID = 10095;
inline constexpr int IDC_CAP_DATETIME = 10096;
inline constexpr int IDC_CAP_EVENT = 10097;
inline constexpr int IDC_CAP_TERMINAL = 10098;
inline constexpr int IDC_SHOW_NEW = 10112;
inline constexpr int IDC_GROUP_SNAPSHOT = 10126;
inline constexpr int IDC_CAP_CAMERA = 10137;
inline constexpr int IDC_COMBO_CAMERA = 10138;
inline constexpr int IDC_ETCHED_LINE = 10139;
inline constexpr int IDC_CAMERA_ICON = 10142;
inline constexpr int IDC_CAMERAS = 10143;
inline constexpr int IDC_CAP_DOOR = 10218;
inline constexpr int IDC_LBL_DOOR = 10217;

inline constexpr int IDD_DATABASE_PAGE = 1002;
inline constexpr int IDC_CONNECTION = 10026;
inline constexpr int IDC_SELECT_SOURCE = 10027;
inline constexpr int IDC_NO_DATABASE = 10188;
inline constexpr int IDC_DEFINE_USER_FIELDS = 10028;
inline constexpr int IDC_RADIO_HOLMBRAK = 10184;
inline constexpr int IDC_RADIO_USERDB = 10205;
inline constexpr int IDC_CAP_DBTYPE = 10206;

inline constexpr int IDD_ABOUTBOX = 1003;
inline constexpr int IDC_VERSION = 10013;

inline constexpr int IDD_DATABASE = 1057;
inline constexpr int IDC_DB_CONNECTION = 10021;
inline constexpr int IDC_DB_MODIFY = 10022;

inline constexpr int IDD_PHOTO_PAGE = 1067;
inline constexpr int IDC_PHOTO_FOLDER = 10028;
inline constexpr int IDC_BROWSE_FOLDER = 10029;

inline constexpr int IDD_DELAY_START = 1113;
inline constexpr int IDC_SECONDS = 10147;

inline constexpr int IDD_FILTER = 1121;
inline constexpr int IDC_PERSON_EVENTS = 10178;
inline constexpr int IDC_EMPLOYEES = 10180;
inline constexpr int IDC_SCOPE_PERSON = 10183;
inline constexpr int IDC_SCOPE_DEPARTMENT = 10184;
inline constexpr int IDC_SCOPE_ALL = 10185;
inline constexpr int IDC_COMBO_EMPLOYEE = 10173;
inline constexpr int IDC_COMBO_DEPARTMENT = 10171;
inline constexpr int IDC_STRANGERS = 10181;
inline constexpr int IDC_NONID_EVENTS = 10179;
inline constexpr int IDC_REFRESH_NOW = 10182;

inline constexpr int IDD_LIVEX_HOST = 1145;
inline constexpr int IDC_LIVEX = 10209; // the live-video control

// Window messages of the program
inline constexpr unsigned WM_LOGMESSAGE = 0x8196;
inline constexpr unsigned WM_TRAYNOTIFY = 0x8197;
inline constexpr unsigned WM_ACTIVATEINSTANCE = 0x8198;

// Secrets that cannot be stored protected
inline constexpr int IDS_CONNECTION_NOT_PROTECTED = 2001;
inline constexpr int IDS_PASSWORD_NOT_PROTECTED = 2002;
// Single instance and the photo folder's length
inline constexpr int IDS_FOLDER_TOO_LONG = 2011;      // "Putanja foldera je predugačka ..."
inline constexpr int IDS_INSTANCE_LOCK_FAILED = 2012; // why the single-instance check failed: %1
inline constexpr int IDS_INSTANCE_NO_ANSWER = 2013;   // the running instance cannot be reached
// Live-view property dialogs and the codec choice
inline constexpr int IDD_LIVE = 1115;
inline constexpr int IDD_LIVE2 = 1150;
inline constexpr int IDC_LIVE_IP = 10148;
inline constexpr int IDC_LIVE_NAME = 10149;
inline constexpr int IDC_LIVE_RECORD = 10150;
inline constexpr int IDC_LIVE_FPS = 10151;
inline constexpr int IDC_LIVE_RESOLUTION = 10152;
inline constexpr int IDC_LIVE_BLACKWHITE = 10153;
inline constexpr int IDC_LIVE_TEXT = 10154;
inline constexpr int IDC_LIVE_TIME = 10155;
inline constexpr int IDC_LIVE_DATE = 10156;
inline constexpr int IDC_LIVE_CODEC = 10157;
inline constexpr int IDC_LIVE_CHOOSE_CODEC = 10158;
inline constexpr int IDC_LIVE_QUALITY = 10159;
inline constexpr int IDC_LIVE_CAMERA_ID = 10163;
inline constexpr int IDC_LIVE_CAMERAS = 10164;
inline constexpr int IDC_LIVE_CODEC_QUALITY = 10165;
inline constexpr int IDS_ENTER_NAME = 1034;
inline constexpr int IDS_CODEC_TITLE = 1102;
inline constexpr int IDS_NO_CODEC = 1103;
inline constexpr int IDS_CODEC_COMPRESSOR = 2041;
inline constexpr int IDS_CODEC_QUALITY = 2042;
inline constexpr int IDS_CODEC_OK = 2043;
inline constexpr int IDS_CODEC_CANCEL = 2044;

// Miscellaneous and video-folder pages
inline constexpr int IDD_MISC_PAGE = 106;
inline constexpr int IDC_CHECK_COMM_SERVER = 10104;
inline constexpr int IDC_CHECK_COMM_SECONDS = 10105;
inline constexpr int IDC_STORE_PHOTO = 10106;
inline constexpr int IDC_GET_USER_DATA = 10107;
inline constexpr int IDC_AUTO_PREVIEW = 10146;
inline constexpr int IDS_WARN_CHECK_COMM = 1088;    // switching the server check off
inline constexpr int IDS_WARN_STORE_PHOTO = 1089;   // switching photo storing off
inline constexpr int IDS_WARN_GET_USER_DATA = 1090; // switching the employee's data off
inline constexpr int IDD_VIDEO_PAGE = 1096;
inline constexpr int IDC_GEOVISION_FOLDER = 10108;
inline constexpr int IDC_AXIS_FOLDER = 10109;
inline constexpr int IDC_BROWSE_GEOVISION = 10110;
inline constexpr int IDC_BROWSE_AXIS = 10111;
inline constexpr int IDC_ACTI_FOLDER = 10112;
inline constexpr int IDC_BROWSE_ACTI = 10113;
// Data exchange of numbers
inline constexpr int IDS_PARSE_INT = 2051;       // "Enter an integer."
inline constexpr int IDS_PARSE_UINT = 2052;      // "Enter a positive integer."
inline constexpr int IDS_PARSE_INT_RANGE = 2053; // "Enter an integer between %1 and %2."

// Camera configuration page and its dialogs
inline constexpr int IDD_CAMERAS_PAGE = 1100;
inline constexpr int IDC_LIST_CAMERAS = 10131;
inline constexpr int IDC_ADD_CAMERA = 10129;
inline constexpr int IDC_REMOVE_CAMERA = 10130;
inline constexpr int IDC_EDIT_CAMERA = 10136;
inline constexpr int IDC_LIST_TERMINALS = 10127;
inline constexpr int IDC_ADD_TERMINAL = 10132;
inline constexpr int IDC_REMOVE_TERMINAL = 10133;
inline constexpr int IDC_LIST_EVENTS = 10128;
inline constexpr int IDC_ADD_EVENT = 10134;
inline constexpr int IDC_REMOVE_EVENT = 10135;
inline constexpr int IDC_CAM_PASSWORD = 10213;
inline constexpr int IDC_CAM_USER = 10214;
inline constexpr int IDC_SHOW_PASSWORD = 10215;
inline constexpr int IDD_CAMERA = 1101;
inline constexpr int IDC_CAMERA_NAME = 10132;
inline constexpr int IDC_CAMERA_ID = 10133;
inline constexpr int IDC_CAMERA_AXIS = 10161; // first of the kind radios: Axis, GeoVision, ACTi
inline constexpr int IDD_TERMINAL = 1104;
inline constexpr int IDC_TERMINAL_ID = 10140;
inline constexpr int IDC_DLG_CAMERA_NAME = 10141; // the camera's name in the terminal and event dialogs
inline constexpr int IDD_EVENT = 1107;
inline constexpr int IDC_DLG_TERMINAL = 10144;
inline constexpr int IDC_EVENT_ID = 10145;
inline constexpr int IDS_CAMERA_NAME_EXISTS = 1094; // "Naziv već postoji."
inline constexpr int IDS_REMOVE_CAMERA = 1095;      // camera's name
inline constexpr int IDS_TERMINAL_ASSIGNED = 1096;  // terminal number, camera's name
inline constexpr int IDS_REMOVE_TERMINAL = 1097;    // terminal's item text, camera's name
inline constexpr int IDS_EVENT_ASSIGNED = 1098;     // event number, terminal's item text, camera's name
inline constexpr int IDS_REMOVE_EVENT = 1099;       // event number, terminal number, camera's name

// Auto-load dialog (its file filter is field 3 of the document strings IDR_CHECKPOINT and IDR_LIVE),
// computer-browse dialog
inline constexpr int IDD_AUTOLOAD = 1043;
inline constexpr int IDC_AUTOLOAD_FILES = 10017;
inline constexpr int IDC_AUTOLOAD_ADD = 10018;
inline constexpr int IDC_AUTOLOAD_REMOVE = 10019;
inline constexpr int IDC_AUTOLOAD_NOW = 10020;
inline constexpr int IDD_BROWSE_COMPUTERS = 1061;
inline constexpr int IDC_COMPUTERS = 10025;
inline constexpr int IDS_NO_COMPUTER = 1058;     // "Niste izabrali računar."
inline constexpr int IDS_OPEN_FILE_TITLE = 2071; // title of the open-file dialog

// Checkpoint, live and video windows: document strings, menus and icons, pop-up menus, commands
inline constexpr int IDR_CHECKPOINT = 1032;       // document string, menu and icon of a checkpoint window
inline constexpr int IDR_LIVE = 1072;             // ... of a live-view window
inline constexpr int IDR_VIDEO = 1091;            // ... of a video window
inline constexpr int IDR_CHECKPOINT_POPUP = 1059; // pop-up "_CkeckPoint_"
inline constexpr int IDR_LIVE_POPUP = 1117;       // pop-up "_LIVE_"
inline constexpr int ID_FILE_MRU_FILE1 = 57616;   // the place of the recent-file list
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr int ID_FILE_AUTOLOAD = 34001; // "Učitaj na početku..."
inline constexpr int ID_CHECKPOINT_PROPERTIES = 34003;
inline constexpr int ID_CONNECT_TERVIX = 34005;
inline constexpr int ID_FILE_NEW_LIVE = 34012;
inline constexpr int ID_LIVE_RECORD = 34013;
inline constexpr int ID_LIVE_VIEW = 34014;
inline constexpr int ID_LIVE_STOP = 34015;

// The user-defined database mapping
inline constexpr int IDS_FIELDS_UNDEFINED = 2061; // "Niste definisali sva polja " (trailing blank kept)
inline constexpr int IDD_USER_DATABASE = 1142;
inline constexpr int IDC_UDB_TABLE_MODE = 10195;
inline constexpr int IDC_UDB_SQL_MODE = 10033;
inline constexpr int IDC_UDB_SQL = 10196;
inline constexpr int IDC_UDB_TABLE = 10197;
inline constexpr int IDC_UDB_RUN_QUERY = 10204;
inline constexpr int IDC_UDB_DATETIME_FIELD = 10198;
inline constexpr int IDC_UDB_NAME_FIELD = 10199;
inline constexpr int IDC_UDB_MEDIAID_FIELD = 10200;
inline constexpr int IDC_UDB_EVENT_FIELD = 10201;
inline constexpr int IDC_UDB_TERMINAL_FIELD = 10202;
inline constexpr int IDC_UDB_DEPARTMENT_FIELD = 10203;
inline constexpr int IDC_UDB_PHOTO_FIELD = 10207;
inline constexpr int IDC_UDB_DATETIME = 10194;
inline constexpr int IDC_UDB_NAME = 10205;
inline constexpr int IDC_UDB_MEDIAID = 10206;
inline constexpr int IDC_UDB_EVENT = 10213;
inline constexpr int IDC_UDB_TERMINAL = 10214;
inline constexpr int IDC_UDB_DEPARTMENT = 10215;
inline constexpr int IDC_UDB_NO_PHOTO = 10208;
inline constexpr int IDC_UDB_IMAGE_PATH = 10212;
inline constexpr int IDC_UDB_PHOTO = 10081;

} // namespace ids
