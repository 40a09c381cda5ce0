// The launcher table.
#include "shell/launchers.h"

#include "shell/commdata.h"

// The table is built on the first call and lives until the program ends, so callers may keep
// references or pointers to its rows. The first text differs in every row and can serve as a key.
// The second cannot: "TFrmMLRmod" and "TFrmApplyPLS" each stand in two rows, so a search by it
// finds only the first of them.
const std::vector<TLauncherDef> &WindowLaunchers() {
  // Rows are filled by position, not by field name. Exchanging two texts or the two numbers in a
  // row would still compile, so a new row has to follow the order of its neighbours. The two
  // numbers are either both 0 or both positive, as in 720 and 620; no row sets just one of them.
  static const std::vector<TLauncherDef> table = {
      {"ClusterAnalysis1", "TFrmHCA", 0, 0, "Hierarchical Cluster Analysis"},
      {"VarSelectionMLR", "TFrmMLRVarsel", 0, 0, "MLR Variable Selection"},
      {"ApplyMLRModel", "TFrmMLRmod", 0, 0, "MLR/RR Model Applicator"},
      {"ApplyRRModel", "TFrmMLRmod", 0, 0, "MLR/RR Model Applicator"},
      {"SButMultiClassLDA1", "TFrmMClassLDA", 720, 620, "Multi-Class PCA"},
      {"SButPCA1", "TFrmPCA", 720, 620, "Principal Component Analysis"},
      {"SButPCR1", "TFrmPCRCalc", 669, 629, "Principal Component Regression"},
      {"Kohonen1", "TFrmKohonen", 0, 0, "Self-Organizing Map"},
      {"StatisticalTables", "TFrmDistCalc", 0, 0, "Distribution Caluclator"},
      {"CalculateRBFModel", "TFrmRBFNet", 0, 0, "RBF Network"},
      {"GrowingNetwork1", "TFrmGrownet", 0, 0, "Growing RBF Net"},
      {"KNNClassification1", "TFrmMBL", 0, 0, "Memory Based Learner"},
      {"MenAdaboostModel", "TFrmAdaBoost", 720, 620, "Adaboost Model"},
      {"MenRidgeReg", "TFrmRidgeReg", 720, 620, "Ridge Regression"},
      {"MenScriptEditor", "TFrmScriptEdit", 0, 0, "VrloPascal Script Editor"},
      {"MenPyScriptEditor", "TFrmPyScript", 0, 0, "Python Script Editor"},
      {"MenBinaryClassifierMetrics", "TFrmCfMetrics", 0, 0, "Binary Classifier Metrics"},
      {"MenKMeansClustering", "TFrmkMeans", 0, 0, "k-Means Clustering"},
      {"SButApplyMBL1", "TFrmMBLmod", 720, 620, "MBL Applicator"},
      {"SbutApplyRF1", "TFrmRFmod", 720, 620, "Random Forest Applicator"},
      {"OneFactorANOVA1", "TFrmAnova1F", 0, 0, "One-Factor ANOVA"},
      {"SButVIF1", "TFrmMultiCollin", 0, 0, "Variance Inflation Factor"},
      {"MenSurf3D", "TFrmSurf3D", 0, 0, "3D Surface Plot"},
      {"MenApplyPLSModel1", "TFrmApplyPLS", 0, 0, "PLS Model Applicator"},
      {"MenApplyPLSDA", "TFrmApplyPLS", 0, 0, "PLS Model Applicator"},
      {"MenContingency", "TFrmContingency", 0, 0, "Contingency Analysis"},
      {"MenCorrStrucVars", "TFrmVCorrStruct", 0, 0, "Variable Correlation Structure"},
      {"SButRot3D1", "TFrmRot3D", 0, 0, "3D Rotation"},
      {"SButBaseLine1", "TFrmBLManual", 720, 620, "Baseline Correction"},
      {"Sort1", "TFrmSort", 0, 0, "Sorting Tool"},
      {"Smoothing1", "TFrmFilter", 0, 0, "Time Invariant Filters"},
      {"MenuFFT1", "TFrmFFT", 0, 0, "Fourier Transform"},
      {"MenIntegrateSignal1", "TFrmIntegrate", 0, 0, "Integration of Data"},
      {"MenGenRandNums", "TFrmRandGen", 0, 0, "Random Generator"},
      {"BFDigitizeCurves1", "TFrmDigitize", 0, 0, "Curve Digitisation"},
      {"MenHeaderGenerator", "TFrmDateGen", 0, 0, "Heading Generator"},
      {"MenInterpolateData", "TFrmInterpol", 0, 0, "Interpolation Tool"},
      {"SButScaling1", "TFrmScaleData", 0, 0, "Data Scaling"},
      {"MenAssignClassVars", "TFrmClassVars", 0, 0, "Assign Class Variables"},
      {"MenDataImputation", "TFrmDataImputation", 0, 0, "Data Imputation"},
      {"Men2DDataDesigner", "TFrm2DDesigner", 0, 0, "2D Data Designer"},
      {"MenSpikeDetection", "TFrmSpikeDetect", 0, 0, "Spike Detection"},
      {"MenCreateaRegularRaster", "TFrmRasterizer", 0, 0, "Raster Generator"},
      {"MenCreateCrossTerms", "TFrmCrossTerms", 0, 0, "Create Cross Terms"},
      {"MenCreateIndicatorVars", "TFrmCreateIndiVars", 0, 0, "Create Indicator Variables"},
      {"MenDichotomisation", "TFrmDichotomize", 0, 0, "Dichotomize Data"},
      {"MenCreateRandomForest", "TFrmDecisionForest", 0, 0, "Random Forest"},
      {"ContourPlot1", "TFrmContourPlot", 0, 0, "Contour Plot"},
      {"SingleFormula1", "TFrmMathTransform", 0, 0, "Mathematical Formula"},
      {"SplitData1", "TFrmSplit", 0, 0, "Split Dataset"},
      {"CorrFunction1", "TFrmCorrFunc", 0, 0, "Correlation Function"},
      {"Shuffle1", "TFrmShuffle", 0, 0, "Randomisation of Data"},
  };
  return table;
}

// Kept apart from the table above because its rows carry a cm value in place of a class name,
// numbers and a title. No name stands in both tables, so a name found in one need not be looked up
// in the other.
const std::vector<TCorrTabLauncher> &CorrTabLaunchers() {
  // Each cm value occurs once, so the table can be read in both directions, from name to value and
  // from value to name. A second row with the same value would make the way back ambiguous.
  static const std::vector<TCorrTabLauncher> table = {{"ScatterMatrix2", cmScatter},
                                                      {"CovarianceMatrix2", cmCovar},
                                                      {"CrossCorrelationTable1", cmCorr},
                                                      {"SpearmansRank", cmRankCorr},
                                                      {"BFR2Table1", cmDeter},
                                                      {"BFSquaredDiffMatrix1", cmPress}};
  return table;
}
