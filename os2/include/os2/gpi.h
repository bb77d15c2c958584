// Presentation Manager graphics: presentation spaces, colours, mixes, lines,
// boxes, text and font metrics.
#ifndef OS2_GPI_H
#define OS2_GPI_H

#include "os2/base.h"
#include "os2/win.h"

#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)
#define GPI_HITS 2L

// Colours: with the RGB colour table, a colour is 0xRRGGBB.
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

#define LCOL_RESET 0x0001L
#define LCOL_REALIZABLE 0x0002L
#define LCOL_PURECOLOR 0x0004L
#define LCOLF_DEFAULT 0L
#define LCOLF_INDRGB 1L
#define LCOLF_CONSECRGB 2L
#define LCOLF_RGB 3L

// Foreground mixes.
#define FM_ERROR (-1L)
#define FM_DEFAULT 0L
#define FM_OR 1L
#define FM_OVERPAINT 2L
#define FM_XOR 4L
#define FM_LEAVEALONE 5L
#define FM_AND 6L
#define FM_SUBTRACT 7L
#define FM_MASKSRCNOT 8L
#define FM_ZERO 9L
#define FM_NOTMERGESRC 10L
#define FM_NOTXORSRC 11L
#define FM_INVERT 12L
#define FM_MERGESRCNOT 13L
#define FM_NOTCOPYSRC 14L
#define FM_MERGENOTSRC 15L
#define FM_NOTMASKSRC 16L
#define FM_ONE 17L

// Background mixes.
#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
#define BM_OR 1L
#define BM_OVERPAINT 2L
#define BM_XOR 4L
#define BM_LEAVEALONE 5L

// Line types.
#define LINETYPE_ERROR (-1L)
#define LINETYPE_DEFAULT 0L
#define LINETYPE_DOT 1L
#define LINETYPE_SHORTDASH 2L
#define LINETYPE_DASHDOT 3L
#define LINETYPE_DOUBLEDOT 4L
#define LINETYPE_LONGDASH 5L
#define LINETYPE_DASHDOUBLEDOT 6L
#define LINETYPE_SOLID 7L
#define LINETYPE_INVISIBLE 8L
#define LINETYPE_ALTERNATE 9L

// GpiBox controls.
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

// Character string options.
#define CHS_OPAQUE 0x0001L
#define CHS_VECTOR 0x0002L
#define CHS_LEAVEPOS 0x0008L
#define CHS_CLIP 0x0010L

// Text box points.
#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L

// Font selection bits.
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020

#define FACESIZE 32

// Font types of FONTMETRICS.fsType.
#define FM_TYPE_FIXED 0x0001

// Font definitions of FONTMETRICS.fsDefn.
#define FM_DEFN_OUTLINE 0x0001

typedef struct _PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
  BYTE fbPassedISO;
  BYTE fbFailedISO;
} PANOSE;

// The font's metrics in device units (pels), 228 bytes.
typedef struct _FONTMETRICS {
  CHAR szFamilyname[FACESIZE];
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lMaxAscender;
  LONG lMaxDescender;
  LONG lLowerCaseAscent;
  LONG lLowerCaseDescent;
  LONG lInternalLeading;
  LONG lExternalLeading;
  LONG lAveCharWidth;
  LONG lMaxCharInc;
  LONG lEmInc;
  LONG lMaxBaselineExt;
  SHORT sCharSlope;
  SHORT sInlineDir;
  SHORT sCharRot;
  USHORT usWeightClass;
  USHORT usWidthClass;
  SHORT sXDeviceRes;
  SHORT sYDeviceRes;
  SHORT sFirstChar;
  SHORT sLastChar;
  SHORT sDefaultChar;
  SHORT sBreakChar;
  SHORT sNominalPointSize;
  SHORT sMinimumPointSize;
  SHORT sMaximumPointSize;
  USHORT fsType;
  USHORT fsDefn;
  USHORT fsSelection;
  USHORT fsCapabilities;
  LONG lSubscriptXSize;
  LONG lSubscriptYSize;
  LONG lSubscriptXOffset;
  LONG lSubscriptYOffset;
  LONG lSuperscriptXSize;
  LONG lSuperscriptYSize;
  LONG lSuperscriptXOffset;
  LONG lSuperscriptYOffset;
  LONG lUnderscoreSize;
  LONG lUnderscorePosition;
  LONG lStrikeoutSize;
  LONG lStrikeoutPosition;
  SHORT sKerningPairs;
  SHORT sFamilyClass;
  LONG lMatch;
  LONG FamilyNameAtom;
  LONG FaceNameAtom;
  PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS keeps its 228 bytes");

// Colours and mixes.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);
BOOL GpiSetLineType(HPS hps, LONG lLineType);
LONG GpiQueryLineType(HPS hps);
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);

// Lines, boxes and pels.
BOOL GpiMove(HPS hps, const POINTL* pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
LONG GpiLine(HPS hps, const POINTL* pptlEndPoint);
LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptlPoints);
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlPoint, LONG lHRound, LONG lVRound);
LONG GpiSetPel(HPS hps, const POINTL* pptlPoint);
LONG GpiQueryPel(HPS hps, const POINTL* pptlPoint);
BOOL GpiErase(HPS hps);

// Clipping.
LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prclRectangle);
LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prclRectangle);

// Text.
LONG GpiCharStringAt(HPS hps, const POINTL* pptlPoint, LONG lCount, PCSZ pchString);
LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints);
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
ULONG GpiQueryCp(HPS hps);

// Logical fonts: a FATTRS names a face as FONTMETRICS reports it, and a
// local identifier (1 to 254) selects it with GpiSetCharSet.
#define LCID_DEFAULT 0L
#define LCID_ALL (-1L)
#define LCID_ERROR (-1L)
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L
#define FATTR_TYPE_FIXED 0x0002
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0010
#define FATTR_FONTUSE_TRANSFORMABLE 0x0020
typedef CHAR STR8[8];
typedef STR8* PSTR8;
typedef struct _FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;
  LONG lMatch;
  CHAR szFacename[FACESIZE];
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  USHORT fsType;
  USHORT fsFontUse;
} FATTRS, *PFATTRS;
static_assert(sizeof(FATTRS) == 56, "FATTRS keeps its 56 bytes");
LONG GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, const FATTRS* pfatAttrs);
BOOL GpiSetCharSet(HPS hps, LONG lLcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);

// The standard font dialog (declared here for its FATTRS). The record keeps
// the system's field order; its pointer fields are pointer-sized here, so
// cbSize is sizeof(FONTDLG) and not 168. fxPointSize is 16.16 fixed point.
#define FNTS_CENTER 0x00000001UL
#define FNTS_HELPBUTTON 0x00000008UL
#define FNTS_APPLYBUTTON 0x00000010UL
#define FNTS_RESETBUTTON 0x00000020UL
#define FNTS_MODELESS 0x00000040UL
#define FNTS_INITFROMFATTRS 0x00000080UL
#define FNTS_BITMAPONLY 0x00000100UL
#define FNTS_VECTORONLY 0x00000200UL
#define FNTS_FIXEDWIDTHONLY 0x00000400UL
#define FNTS_PROPORTIONALONLY 0x00000800UL
#define FNTS_SUCCESSFUL 0L
typedef struct _FONTDLG {
  ULONG cbSize;
  HPS hpsScreen;
  HPS hpsPrinter;
  PSZ pszTitle;
  PSZ pszPreview;
  PSZ pszPtSizeList;
  PFNWP pfnDlgProc;
  PSZ pszFamilyname;
  FIXED fxPointSize;
  ULONG fl;
  ULONG flFlags;
  ULONG flType;
  ULONG flTypeMask;
  ULONG flStyle;
  ULONG flStyleMask;
  LONG clrFore;
  LONG clrBack;
  ULONG ulUser;
  LONG lReturn;
  LONG lSRC;
  LONG lEmHeight;
  LONG lXHeight;
  LONG lExternalLeading;
  ULONG hMod;
  FATTRS fAttrs;
  SHORT sNominalPointSize;
  USHORT usWeight;
  USHORT usWidth;
  SHORT x;
  SHORT y;
  USHORT usDlgId;
  USHORT usFamilyBufLen;
  USHORT usReserved;
} FONTDLG, *PFONTDLG;
// Runs the dialog modally over its owner; answers a non-zero handle when it
// ran (the result is in lReturn: DID_OK or DID_CANCEL) and 0 when it could
// not be made.
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd);

// Area patterns: solid, a halftone checkerboard, or none.
#define PATSYM_ERROR (-1L)
#define PATSYM_DEFAULT 0L
#define PATSYM_NOSHADE 15L
#define PATSYM_SOLID 16L
#define PATSYM_HALFTONE 17L
#define PATSYM_BLANK 64L
BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG GpiQueryPattern(HPS hps);

// Polygons. The first one starts at the current position; each later one
// starts at its own first point. All are filled together.
#define POLYGON_NOBOUNDARY 0x0000L
#define POLYGON_BOUNDARY 0x0001L
#define POLYGON_ALTERNATE 0x0000L
#define POLYGON_WINDING 0x0002L
#define POLYGON_INCL 0x0000L
#define POLYGON_EXCL 0x0008L
#define GPI_HITS 2L
typedef struct _POLYGON {
  ULONG ulPoints;
  PPOINTL aPointl;
} POLYGON, *PPOLYGON;
LONG GpiPolygons(HPS hps, ULONG ulCount, const POLYGON* paplgn, ULONG flOptions, ULONG flModel);

// Errors of the calls above; the values are the layer's own.
#define PMERR_INV_SETID 0x20A0
#define PMERR_SETID_IN_USE 0x20AC
#define PMERR_INV_FONT_ATTRS 0x2069
#define PMERR_INV_PATTERN_ATTR 0x2065
#define PMERR_INV_POLYGON_OPTIONS 0x2086

// Device contexts: memory contexts only, for drawing into bitmaps.
#define OD_QUEUED 2L
#define OD_DIRECT 5L
#define OD_INFO 6L
#define OD_METAFILE 7L
#define OD_MEMORY 8L
#define DEV_ERROR 0L
#define DEV_OK 1L
typedef PSZ* PDEVOPENDATA;
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
LHANDLE DevCloseDC(HDC hdc);

// Presentation spaces made by the program (over a memory context).
#define PU_ARBITRARY 0x0004L
#define PU_PELS 0x0008L
#define GPIT_NORMAL 0x0000L
#define GPIT_MICRO 0x1000L
#define GPIA_NOASSOC 0x0000L
#define GPIA_ASSOC 0x4000L
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
HDC GpiQueryDevice(HPS hps);

// Bitmaps. Whatever their bit count, bitmaps here hold 24-bit colour.
#define HBM_ERROR ((HBITMAP)0xFFFFFFFFUL)
#define CBM_INIT 0x0004L
#define BCA_UNCOMP 0L
typedef struct _BITMAPINFOHEADER2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;
static_assert(sizeof(BITMAPINFOHEADER2) == 64, "BITMAPINFOHEADER2 keeps its 64 bytes");
typedef struct _RGB2 {
  BYTE bBlue;
  BYTE bGreen;
  BYTE bRed;
  BYTE fcOptions;
} RGB2;
// The header followed by the colour table (for 1, 4 and 8 bits per pel).
typedef struct _BITMAPINFO2 {
  ULONG cbFix;
  ULONG cx;
  ULONG cy;
  USHORT cPlanes;
  USHORT cBitCount;
  ULONG ulCompression;
  ULONG cbImage;
  ULONG cxResolution;
  ULONG cyResolution;
  ULONG cclrUsed;
  ULONG cclrImportant;
  USHORT usUnits;
  USHORT usReserved;
  USHORT usRecording;
  USHORT usRendering;
  ULONG cSize1;
  ULONG cSize2;
  ULONG ulColorEncoding;
  ULONG ulIdentifier;
  RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable);
BOOL GpiDeleteBitmap(HBITMAP hbm);
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);

// Bit blits. The raster operation combines pattern (0xF0), source (0xCC)
// and destination (0xAA) bit by bit.
#define ROP_SRCCOPY 0x00CCL
#define ROP_SRCPAINT 0x00EEL
#define ROP_SRCAND 0x0088L
#define ROP_SRCINVERT 0x0066L
#define ROP_SRCERASE 0x0044L
#define ROP_NOTSRCCOPY 0x0033L
#define ROP_NOTSRCERASE 0x0011L
#define ROP_MERGECOPY 0x00C0L
#define ROP_MERGEPAINT 0x00BBL
#define ROP_PATCOPY 0x00F0L
#define ROP_PATPAINT 0x00FBL
#define ROP_PATINVERT 0x005AL
#define ROP_DSTINVERT 0x0055L
#define ROP_ZERO 0x0000L
#define ROP_ONE 0x00FFL
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L
// Target lower-left and upper-right (excluded), source lower-left, and for
// stretching the source's upper-right (excluded).
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop, ULONG flOptions);
// The same with the target's upper-right corner included.
LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints, LONG lRop, ULONG flOptions);

#endif
