// The main menu and the tool buttons as tables.
#include "shell/mainmenu.h"

namespace {

// Describes the main menu as a tree of plain data and the tool buttons as a flat list; no widget
// is made and no command runs here. One builder per top-level menu returns its entries,
// MainMenuLayout joins them under their titles, and ToolButtonLayout refers back into that tree by
// item name. Both tables are built at their first call and then kept. Sep is set up with the
// program's static objects, so the menu layout must not be asked for from another file's static
// initialiser, which may run earlier.
const TMenuItemDef Sep = {"-", "", {}};

// Nested braces are nested menus: an entry with a filled list opens a submenu, and one with {} is
// a command unless its fourth field says otherwise. MenLoad leads to MenTextFiles and that to
// MenSimpleTextImport, so code that walks the tree has to recurse.
std::vector<TMenuItemDef> FileMenu() {
  // MenRecentlyOpened has an empty list and sets FilledByWindow; without the flag it would look
  // like a command. MenFavorites has items of its own and so counts as a submenu without it. Its
  // list ends with a separator, which sets off anything appended after the two fixed items.
  return {
      {"MenNew", "BF_New", {}},
      {"MenLoad",
       "BF_Load",
       {{"LoadIDTFile1", "BF_IDT Format...", {}},
        {"LoadASCFile1", "BF_ASC Format...", {}},
        {"LoadAsCSV", "BF_CSV Format...", {}},
        {"MenLoadXMLFormat", "BF_XML Format", {}},
        {"BFOpenXLSFormat1", "BF_Excel File (XLS, XLSX)...", {}},
        {"BFASCfromClipboard1", "BF_ASC Data in Clipboard", {}},
        {"MenTextFiles",
         "BF_Text Files",
         {{"MenSimpleTextImport", "BF_Simple Text File Import...", {}},
          {"MenExtractFromText", "BF_Extract Data from Complex Text File...", {}}}}}},
      {"MenRecentlyOpened", "BF_Recently Used", {}, true},
      {"MenFavorites",
       "BF_Favorites",
       {{"MenEditFavs", "BF_Edit Favorites", {}},
        {"MenAddFavos", "BF_Add Current File to Favorites", {}},
        Sep}},
      Sep,
      {"MenSave",
       "BF_Save",
       {{"SBSaveIDT1", "BF_IDT Format...", {}},
        {"ASCFormat1", "BF_ASC Format...", {}},
        {"SaveAsCSV", "BF_CSV Format...", {}},
        {"SaveDataAsXML", "BF_XML Format...", {}},
        {"MenSaveXLS", "BF_Excel File (XLS)...", {}},
        {"TextFile1", "BF_Text File...", {}},
        {"MatLabScript1", "BF_MatLab Script...", {}}}},
      {"Revert1", "BF_Revert...", {}},
      {"MenDelete",
       "BF_Delete",
       {{"DeleteIDTFile1", "BF_IDT File...", {}}, {"DeleteASCFile1", "BF_ASC File...", {}}}},
      {"MenPublish", "BF_Publish...", {}},
      Sep,
      {"MenExit", "BF_Exit", {}},
  };
}

// Caption keys repeat even within this menu: BF_Columns... stands under both MenDataDelete and
// MenSetZero, and BF_Columns without the dots under MenHeadings and MenMirror. An item has to be
// looked up by Name, and a new text for one key shows in several places.
std::vector<TMenuItemDef> EditMenu() {
  // Names are identifiers, so uneven spellings such as menCopyCol or MenSetZeroMarkesRows count as
  // they stand; changing one here needs the same change wherever the name is used. Separators are
  // copies of one entry and share the name "-", so only their position tells them apart.
  return {
      {"MenEditData", "BF_Edit Data...", {}},
      {"TransposeMatrix1", "BF_Transpose Data Matrix...", {}},
      {"MenData",
       "BF_Data",
       {{"Numerical1", "BF_Numerical", {}},
        {"MenDataDelete",
         "BF_Delete",
         {{"MenDelCols", "BF_Columns...", {}},
          {"MenDelRows", "BF_Rows...", {}},
          {"DeleteMarkedColumns", "BF_Marked Columns", {}},
          {"DeleteMarkedRows", "BF_Marked Rows", {}},
          {"MenDeleteUnmarkedColumns", "BF_Unmarked Columns", {}},
          {"MenDeleteUnmarkedRows", "BF_Unmarked Rows", {}}}},
        {"MenDataCopy",
         "BF_Copy",
         {{"menCopyCol", "BF_Column...", {}},
          {"MenCopyRow", "BF_Row...", {}},
          {"MenCopyToClInf", "BF_to Class Information...", {}},
          {"MenCopyFromClInf", "BF_from Class Information...", {}},
          {"CopytoRowHeadings", "BF_to Row Headings...", {}}}},
        {"MenSetZero",
         "BF_Set to Zero",
         {{"MenSetZeroColumns", "BF_Columns...", {}},
          {"MenSetZeroRows", "BF_Rows...", {}},
          {"MenSetZeroMarkedCols", "BF_Marked Columns", {}},
          {"MenSetZeroMarkesRows", "BF_Marked Rows", {}},
          {"MenSetZeroMarkedCells", "BF_Marked Cells", {}}}}}},
      {"MenHeadings",
       "BF_Headings",
       {{"MenEditColHeadings", "BF_Columns", {}}, {"MenEditRowHeadings", "BF_Rows", {}}}},
      {"MenEditComment", "BF_Comment...", {}},
      {"MenMirror",
       "BF_Mirror Data Matrix",
       {{"MirrorColumns", "BF_Columns", {}}, {"MirrorRows", "BF_Rows", {}}}},
      {"SerializeDataMatrix", "BF_Serialize Data Matrix...", {}},
      {"ResizeDataMatrix1", "BF_Resize Data Matrix...", {}},
      {"MenEditResetData", "BF_Reset Data Container", {}},
      {"MenHeaderGenerator", "BF_Generate Headings...", {}},
      {"menEditClasses", "BF_Classes...", {}},
      Sep,
      {"Sort1", "BF_Sort...", {}},
      {"Shuffle1", "BF_Randomisation...", {}},
      {"SplitData1", "BF_Split Data...", {}},
      {"SButScaling1", "BF_Scaling of Data...", {}},
      {"SingleFormula1", "BF_Apply Math Formula...", {}},
      {"MenInterpolateData", "BF_Interpolate Data...", {}},
      {"MenDataImputation", "BF_Data Imputation...", {}},
      {"MenDichotomisation", "BF_Dichotomization...", {}},
      Sep,
      {"MenCreateIndicatorVars", "BF_Create Indicator Variables...", {}},
      {"MenCreateCrossTerms", "BF_Create Cross Terms...", {}},
      {"MenCreateaRegularRaster", "BF_Create a Regular Raster of Variables...", {}},
      {"MenGenRandNums", "BF_Random Number Generator...", {}},
      {"Men2DDataDesigner", "BF_2D Data Designer...", {}},
      {"BFDigitizeCurves1", "BF_Digitize Curves...", {}},
      Sep,
      {"MenMatrixClipboard",
       "BF_Matrix Clipboard",
       {{"MenMatClipdbStore",
         "BF_Store in Clipboard",
         {{"MenMatClipdbStoreMatrix", "BF_Entire Data Matrix...", {}},
          {"MenMatClipdbStoreCols", "BF_Selected Columns...", {}},
          {"MenMatClipdbStoreRows", "BF_Selected Rows...", {}},
          {"MenMatClipdbStoreClasses", "BF_Selected Classes...", {}},
          {"MenMatClipdbStoreMarkedCols", "BF_Marked Columns...", {}},
          {"MenMatClipdbStoreMarkedRows", "BF_Marked Rows...", {}}}},
        {"MenShowClipboard", "BF_Show Clipboard...", {}},
        {"MenClearMatClipbd", "BF_Clear Clipboard...", {}},
        {"MenLoadDataMatrixfromClipbd", "BF_Load Data Matrix from Clipboard", {}}}},
  };
}

// The six entries under MenCorrTables are separate commands, although shell/launchers.h declares a
// single window class for correlation tables and tells the kinds apart by a mode per menu item. A
// new kind needs an entry here as well as one in that table.
std::vector<TMenuItemDef> MathMenu() {
  // MenANOVA is a submenu with a single item: the outer braces are the list, the inner ones its
  // only entry.
  return {
      {"UnivariateDescriptors1", "BF_Univariate Descriptors...", {}},
      {"MenuFrequencies", "BF_Frequencies...", {}},
      {"MenBoxPlots", "BF_Box Plots...", {}},
      {"MenStatTests", "BF_Tests...", {}},
      {"StatisticalTables", "BF_Statistical Tables...", {}},
      {"MenANOVA", "BF_ANOVA", {{"OneFactorANOVA1", "BF_One Factor...", {}}}},
      {"MenBivariate",
       "BF_Bivariate Statistics",
       {{"MenCorrTables",
         "BF_Correlation Tables",
         {{"ScatterMatrix2", "BF_Scatter Matrix...", {}},
          {"CovarianceMatrix2", "BF_Covariance Matrix...", {}},
          {"CrossCorrelationTable1", "BF_Pearson's Correlation...", {}},
          {"SpearmansRank", "BF_Spearman's Rank Correlation...", {}},
          {"BFR2Table1", "BF_Coefficient of Determination...", {}},
          {"BFSquaredDiffMatrix1", "BF_Squared Differences...", {}}}},
        {"Simple1", "BF_Simple Regression...", {}}}},
      {"MenContingency", "BF_Contingency Analysis...", {}},
      {"MenBinaryClassifierMetrics", "BF_Binary Classifier Metrics...", {}},
      {"SButVIF1", "BF_Detection of Multicollinearities...", {}},
      {"MenCorrStrucVars", "BF_Correlation Structure of Variables...", {}},
      Sep,
      {"MenSignal",
       "BF_Signal Processing",
       {{"SButBaseLine1", "BF_Baseline Correction...", {}},
        {"Smoothing1", "BF_Filter...", {}},
        {"MenuFFT1", "BF_Fourier Transform...", {}},
        {"MenIntegrateSignal1", "BF_Integration of Signals...", {}},
        {"CorrFunction1", "BF_Correlation Function...", {}},
        {"MenSpikeDetection", "BF_Detection of Spikes...", {}}}},
  };
}

// The caption BF_Create Model... appears under seven submenus and BF_Apply Model... under six, so
// only the name or the place in the tree tells which method is meant: CreateModel1 is the one of
// MenMLR, MenRidgeReg that of MenRidge.
std::vector<TMenuItemDef> ModelMenu() {
  // MenSVMTrain is the only entry with a hint. Hint is the fifth field and the initialisers go by
  // position, so the empty list and false must be written out before it; entries that stop earlier
  // get false and nullptr from the struct's defaults.
  return {
      {"ClusterAnalysis1", "BF_Hierarchical Cluster Analysis...", {}},
      {"MenKMeansClustering", "BF_k-Means Clustering...", {}},
      {"SButPCA1", "BF_Principal Component Analysis...", {}},
      Sep,
      {"MenMLR",
       "BF_Multiple Linear Regression",
       {{"CreateModel1", "BF_Create Model...", {}},
        {"VarSelectionMLR", "BF_Variable Selection...", {}},
        {"ApplyMLRModel", "BF_Apply Model...", {}}}},
      {"MenRidge",
       "BF_Ridge Regression",
       {{"MenRidgeReg", "BF_Create Model...", {}}, {"ApplyRRModel", "BF_Apply Model...", {}}}},
      {"SButPCR1", "BF_Principal Component Regression...", {}},
      {"MenPLS",
       "BF_Partial Least Squares Regression",
       {{"MenPLSReg", "BF_Create Model...", {}}, {"MenApplyPLSModel1", "BF_Apply Model...", {}}}},
      Sep,
      {"MenLDA",
       "BF_Linear Discriminant Analysis",
       {{"MenCalcLDA", "BF_Create Classifier...", {}},
        {"SButMultiClassLDA1", "BF_Perform Multi-Class Analysis...", {}}}},
      {"MenPLSDA",
       "BF_PLS Discriminant Analysis",
       {{"SButPLSDA1", "BF_Create Classifier...", {}},
        {"MenApplyPLSDA", "BF_Apply Classifier...", {}}}},
      {"MenMBL",
       "BF_Memory Based Learner",
       {{"KNNClassification1", "BF_Create Model...", {}},
        {"SButApplyMBL1", "BF_Apply Model...", {}}}},
      {"MenRandomForest",
       "BF_Random Forest",
       {{"MenCreateRandomForest", "BF_Create Model...", {}},
        {"SbutApplyRF1", "BF_Apply Model...", {}}}},
      {"MenRBF",
       "BF_RBF Network",
       {{"CalculateRBFModel", "BF_Create Model...", {}},
        {"ApplyRBFModel", "BF_Apply Model...", {}},
        {"GrowingNetwork1", "BF_Growing Network...", {}}}},
      {"MenSVM",
       "BF_Support Vector Machine",
       {{"MenSVMTrain",
         "BF_Create Model...",
         {},
         false,
         "BF_The support vector machine is not part of this version"}}},
      {"Kohonen1", "BF_Kohonen...", {}},
      {"MenAdaboostModel", "BF_Adaboost Model", {}},
  };
}

// A flat menu: the lists are all empty, so its four entries are commands directly under the title.
std::vector<TMenuItemDef> PlotMenu() {
  return {
      {"MenScatterPlots", "BF_Scatter Plots...", {}},
      {"MenSurf3D", "BF_3D Surface Plot...", {}},
      {"ContourPlot1", "BF_Contour Plot...", {}},
      {"SButRot3D1", "BF_3D Rotation...", {}},
  };
}

// The two submenus use the same three caption keys in the same order under different names:
// MenInstallVrloPasScript and MenInstallPyScript both show BF_Install.... An addition for one
// language has to be made separately for the other.
std::vector<TMenuItemDef> ScriptMenu() {
  // The tool buttons SButScript and SButPyScript do not refer to MenScriptEditor and
  // MenPyScriptEditor, so a change to these two entries does not reach the buttons.
  return {
      {"BFVrloScripts1",
       "BF_VrloPascal Scripts",
       {{"MenVrloPasScriptCreateEditRun", "BF_Create/Edit/Run...", {}},
        {"MenVrloPasScriptExtractClipbd", "BF_Extract From Clipboard...", {}},
        {"MenInstallVrloPasScript", "BF_Install...", {}}}},
      {"MenPythonScripts",
       "BF_Python Scripts",
       {{"MenPyScriptCreateEditRun", "BF_Create/Edit/Run...", {}},
        {"MenPyScriptExtractClipbd", "BF_Extract From Clipboard...", {}},
        {"MenInstallPyScript", "BF_Install...", {}}}},
      Sep,
      {"MenScriptEditor", "BF_VrloPascal Editor...", {}},
      {"MenPyScriptEditor", "BF_Python Editor...", {}},
      {"MenScriptList", "BF_Script List...", {}},
      {"MenSearchScripts", "BF_Search Scripts...", {}},
  };
}

// Tool buttons name MenPreferences, MenAssignClassColors1 and MenAssignClassSymbols, the last two
// one level down in MenClassAssignment. Moving such an item keeps the link, which is a name and
// not a path; renaming it breaks the link unless ToolButtonLayout follows.
std::vector<TMenuItemDef> SetupMenu() {
  // The four entries under MenWindowColors are plain commands. The struct has no field for a check
  // mark, so the layout cannot say which choice is active.
  return {
      {"MenPreferences", "BF_Preferences...", {}},
      {"MenLanguage", "BF_Language...", {}},
      {"MenColors",
       "BF_Colors",
       {{"DesktopBackground1", "BF_Desktop...", {}},
        {"MenWindowColors",
         "BF_Windows",
         {{"ColorMercury", "BF_Mercury", {}},
          {"Jupiter1", "BF_Jupiter", {}},
          {"Saturn1", "BF_Saturn", {}},
          {"Neptun1", "BF_Neptun", {}}}},
        {"MenMarkColors", "BF_Markings...", {}}}},
      {"MenClassAssignment",
       "BF_Class Assignment",
       {{"MenAssignClassColors1", "BF_Colors...", {}},
        {"MenAssignClassSymbols", "BF_Symbols...", {}}}},
      {"MenVariableRepos", "BF_Variable Repository...", {}},
  };
}

// SBNewPlotWin1 and Tile1 also serve the buttons SBNewPlotWin and SBArrangeWin. The final 1
// belongs to the item's name and keeps it distinct from the button's.
std::vector<TMenuItemDef> WindowMenu() {
  // No entry sets FilledByWindow, so this layout asks for no list of open windows.
  return {
      {"SBNewPlotWin1", "BF_New", {}},
      {"Tile1", "BF_Tile", {}},
      {"Cascade1", "BF_Cascade", {}},
  };
}

// SBHelp runs Contents1. MenDeveloperOnly is a submenu like the others: no field restricts it, so
// hiding it is left to the code that walks the layout.
std::vector<TMenuItemDef> HelpMenu() {
  return {
      {"Contents1", "BF_Contents", {}},
      {"MenDavedor", "BF_Davedor", {}},
      {"BFTutorial1", "BF_Tutorial", {}},
      Sep,
      {"MenHomePage", "BF_Varelo Home Page", {}},
      {"MenStatTutorial", "BF_Statistics Tutorial", {}},
      {"MenVideoChannel", "BF_Video Channel", {}},
      {"MenDevelopersBlog", "BF_Developers Blog", {}},
      {"MenMailHelpDesk", "BF_Mail to the Help Desk", {}},
      Sep,
      {"BFUpdateVarelo1", "BF_Update Varelo...", {}},
      {"MenDeveloperOnly",
       "BF_Developer Only",
       {{"MenAssignClassVars", "BF_Assign Class Variables", {}}}},
      {"MenAbout", "BF_About Varelo...", {}},
  };
}

}  // namespace

// The source lines hold two menus each and read left to right: File, Edit, Math and so on to Help,
// nine in all. Titles use the same struct as items, so one recursive routine can go from the bar
// down to the deepest command.
const std::vector<TMenuItemDef> &MainMenuLayout() {
  // Built once, on the first call. Braced lists copy their elements into the vector, so nested
  // entries are copied level by level during that call; the texts are not, since entries only
  // point to string literals.
  static const std::vector<TMenuItemDef> layout = {
      {"MenFile", "BF_File", FileMenu()},    {"MenEdit", "BF_Edit", EditMenu()},
      {"MenMath", "BF_Math", MathMenu()},    {"MenModels", "BF_Models", ModelMenu()},
      {"MenPlots", "BF_Plots", PlotMenu()},  {"MenScripts", "BF_Scripts", ScriptMenu()},
      {"MenSetup", "BF_Setup", SetupMenu()}, {"MenWindow", "BF_Window", WindowMenu()},
      {"MenHelp", "BF_Help", HelpMenu()},
  };
  // The reference stays valid until static objects are destroyed at exit, so callers may keep
  // pointers to entries of this shared tree.
  return layout;
}

// The third field has to equal the Name of an entry at whatever depth of MainMenuLayout: SBLoadASC
// names LoadASCFile1, which lies under MenFile and MenLoad. Both are plain strings, so the
// compiler does not notice a mismatch.
const std::vector<TToolButtonDef> &ToolButtonLayout() {
  // Only the two script buttons have nullptr, so the pointer must be tested before it is compared
  // as text. The hint is a key of its own, not the item's caption: SBExit has BF_quit Varelo where
  // MenExit has BF_Exit.
  static const std::vector<TToolButtonDef> layout = {
      {"SBExit", "BF_quit Varelo", "MenExit"},
      {"SBLoadASC", "BF_import ASC file", "LoadASCFile1"},
      {"SBSaveIDT", "BF_save data in IDT format", "SBSaveIDT1"},
      {"SBRevert", "BF_revert to the saved data", "Revert1"},
      {"SBEdit", "BF_Edit data", "MenEditData"},
      {"SBUnivarStat", "BF_univariate descriptors", "UnivariateDescriptors1"},
      {"SButPCA", "BF_principal component analysis", "SButPCA1"},
      {"SBNewPlotWin", "BF_new plot", "SBNewPlotWin1"},
      {"SBArrangeWin", "BF_arrange windows", "Tile1"},
      {"SButSetupGeneral", "BF_change any of the general program parameters", "MenPreferences"},
      {"SButAssignClassColors", "BF_assign class colors", "MenAssignClassColors1"},
      {"SButAssignClassSymbols", "BF_assign class symbols", "MenAssignClassSymbols"},
      {"SButScript", "BF_open the VrloPascal script editor", nullptr},
      {"SButPyScript", "BF_open the Python script editor", nullptr},
      {"SBHelp", "BF_show help", "Contents1"},
  };
  // Unlike the menu tree, this list does not use Sep and so does not depend on its initialisation.
  return layout;
}
