package com.orvel.docx;

import static com.orvel.docx.DocxModel.*;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.List;

/**
 * The program's Word document writer: documents built paragraph by
 * paragraph and table by table, kept here between calls and written as a
 * .docx package. Every method is static, answers an int (0, an id or a
 * count on success, a negative code on failure) and lets no exception
 * escape to the engine.
 */
public final class Ov2Docx {
    static final int MAX_DOCS = 100;
    static final Doc[] docs = new Doc[MAX_DOCS];

    private Ov2Docx() {}

    static Doc doc(int id) {
        return id >= 0 && id < MAX_DOCS ? docs[id] : null;
    }

    static Table table(Doc d, int t) {
        return d != null && t >= 0 && t < d.tables.size() ? d.tables.get(t) : null;
    }

    /** Runs body for a document, turning an unexpected failure into a code. */
    interface DocOp {
        int run(Doc d) throws Exception;
    }

    static int on(int id, DocOp op) {
        try {
            Doc d = doc(id);
            return d == null ? E_NODOC : op.run(d);
        } catch (Throwable e) {
            return E_INTERNAL;
        }
    }

    interface TableOp {
        int run(Doc d, Table t) throws Exception;
    }

    static int onTable(int id, int tid, TableOp op) {
        return on(id, d -> {
            Table t = table(d, tid);
            return t == null ? E_NOTABLE : op.run(d, t);
        });
    }

    interface CellOp {
        int run(Doc d, Table t, Cell c) throws Exception;
    }

    static int onCell(int id, int tid, int row, int col, CellOp op) {
        return onTable(id, tid, (d, t) -> {
            Cell c = t.cell(row, col);
            return c == null ? E_RANGE : op.run(d, t, c);
        });
    }

    // ---- documents and queries -------------------------------------------------

    public static int newDoc() {
        try {
            for (int k = 0; k < MAX_DOCS; ++k)
                if (docs[k] == null) {
                    docs[k] = new Doc();
                    return k;
                }
            return E_FULL;
        } catch (Throwable e) {
            return E_INTERNAL;
        }
    }

    public static int loadDoc(String file) {
        int id = newDoc();
        if (id < 0) return id;
        int rc;
        try {
            rc = DocxPackage.read(docs[id], file);
        } catch (Throwable e) {
            rc = E_INTERNAL;
        }
        if (rc == 0) return id;
        docs[id] = null;
        return rc;
    }

    public static int saveDoc(int id, String file, int flag) {
        return on(id, d -> DocxPackage.write(d, new File(file)));
    }

    public static int zap(int id) {
        return on(id, d -> {
            docs[id] = null;
            return 0;
        });
    }

    public static int closeAll() {
        try {
            for (int k = 0; k < MAX_DOCS; ++k) docs[k] = null;
            return 0;
        } catch (Throwable e) {
            return E_INTERNAL;
        }
    }

    public static int getMaxDocs() { return MAX_DOCS; }

    public static int getDocInUseCount() {
        int n = 0;
        for (Doc d : docs) if (d != null) ++n;
        return n;
    }

    public static int isDocInUse(int id) { return doc(id) != null ? 1 : 0; }

    public static int getMainDocPartSize(int id) {
        return on(id, d -> d.body.size());
    }

    public static String getMainDocPartObjectAsString(int id, int part) {
        try {
            Doc d = doc(id);
            if (d == null || part < 0 || part >= d.body.size()) return null;
            StringBuilder b = new StringBuilder();
            d.body.get(part).xml(b, d);
            return b.toString();
        } catch (Throwable e) {
            return null;
        }
    }

    public static int getWritableWidthTwips(int id) {
        return on(id, Doc::writableWidth);
    }

    // ---- defaults and pages ----------------------------------------------------

    public static int setDefaultFont(int id, String font) {
        return on(id, d -> {
            if (font.isEmpty()) return E_VALUE;
            d.font = font;
            return 0;
        });
    }

    public static int setDefaultSize(int id, int size) {
        return on(id, d -> {
            if (size <= 0 || size > 1638) return E_VALUE;
            d.size = size;
            return 0;
        });
    }

    public static int setDefaultColor(int id, String color) {
        return on(id, d -> {
            d.color = color.isEmpty() ? null : colour(color);
            return 0;
        });
    }

    static final String[][] PAPER = {{"letter", "12240", "15840"}, {"legal", "12240", "20160"},
            {"executive", "10440", "15120"}, {"A3", "16838", "23811"}, {"A4", "11906", "16838"},
            {"A5", "8391", "11906"}, {"B4", "14570", "20636"}, {"B5", "10318", "14570"}};

    public static int setPaperSize(int id, String size) {
        return on(id, d -> {
            for (String[] p : PAPER)
                if (p[0].equalsIgnoreCase(size)) {
                    d.pageW = Integer.parseInt(p[1]);
                    d.pageH = Integer.parseInt(p[2]);
                    return 0;
                }
            return E_VALUE;
        });
    }

    public static int setPaperSize(int id, int landscape) {
        return on(id, d -> {
            d.landscape = landscape != 0;
            return 0;
        });
    }

    public static int addPageBreak(int id) {
        return on(id, d -> {
            Para p = new Para();
            p.raw = "<w:r><w:br w:type=\"page\"/></w:r>";
            d.body.add(p);
            d.current = null;
            return 0;
        });
    }

    // ---- paragraphs ------------------------------------------------------------

    public static int outPara(int id, String text) {
        return on(id, d -> {
            d.current = null;
            Para p = d.para();
            if (!text.isEmpty()) p.newRun().text(text);
            return 0;
        });
    }

    public static int outPara(int id, String style, String text) {
        return on(id, d -> {
            d.current = null;
            Para p = d.para();
            if (!style.isEmpty()) p.style = style;
            if (!text.isEmpty()) p.newRun().text(text);
            return 0;
        });
    }

    /** Text as a new run of the current paragraph; with flag 0 into its current run. */
    public static int paraAddText(int id, String text, int flag, int one) {
        return on(id, d -> {
            Para p = d.para();
            (flag != 0 || p.runs.isEmpty() ? p.newRun() : p.run()).text(text);
            return 0;
        });
    }

    public static int addLineBreak(int id) {
        return on(id, d -> {
            d.para().run().content.append("<w:br/>");
            return 0;
        });
    }

    public static int setParaPropToText(int id) {
        return on(id, d -> {
            Para p = d.para();
            for (Run r : p.runs) r.props.copyFrom(p.text);
            return 0;
        });
    }

    interface ParaSet {
        int set(Para p);
    }

    static int onPara(int id, ParaSet s) {
        return on(id, d -> s.set(d.para()));
    }

    public static int setPRFonts(int id, String font) {
        return onPara(id, p -> {
            p.text.font = font;
            return 0;
        });
    }

    public static int setPSz(int id, int size) {
        return onPara(id, p -> {
            if (size <= 0) return E_VALUE;
            p.text.size = 2 * size;
            return 0;
        });
    }

    public static int setPB(int id, int flag) {
        return onPara(id, p -> {
            p.text.bold = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    public static int setPI(int id, int flag) {
        return onPara(id, p -> {
            p.text.italic = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    public static int setPColor(int id, String color) {
        return onPara(id, p -> {
            p.text.color = colour(color);
            return 0;
        });
    }

    public static int setPJc(int id, String align) {
        return onPara(id, p -> {
            String v = jcOf(align);
            if (v == null) return E_VALUE;
            p.jc = v;
            return 0;
        });
    }

    public static int setPValign(int id, String align) {
        return onPara(id, p -> {
            String v = oneOf(align, "top", "center", "baseline", "bottom", "auto");
            if (v == null) return E_VALUE;
            p.valign = v;
            return 0;
        });
    }

    public static int setPInd(int id, String kind, int amount) {
        return onPara(id, p -> {
            String v = oneOf(kind, "left", "right", "start", "end", "hanging", "firstLine");
            if (v == null || amount < 0) return E_VALUE;
            p.indKind = v;
            p.ind = amount;
            return 0;
        });
    }

    public static int setParaShd(int id, String val, String color, String fill) {
        return onPara(id, p -> {
            p.shdVal = val;
            p.shdColor = colour(color);
            p.shdFill = colour(fill);
            return 0;
        });
    }

    // ---- runs ------------------------------------------------------------------

    interface RunSet {
        int set(Run r);
    }

    static int onRun(int id, RunSet s) {
        return on(id, d -> s.set(d.para().run()));
    }

    /** Text into the current run; with flag 0 a new run first. */
    public static int addTextToRun(int id, String text, int flag) {
        return on(id, d -> {
            Para p = d.para();
            (flag != 0 || p.runs.isEmpty() ? p.run() : p.newRun()).text(text);
            return 0;
        });
    }

    public static int addTabToRun(int id) {
        return onRun(id, r -> {
            r.content.append("<w:tab/>");
            return 0;
        });
    }

    public static int addCr(int id) {
        return onRun(id, r -> {
            r.content.append("<w:cr/>");
            return 0;
        });
    }

    public static int addSymbol(int id, String font, String code) {
        return onRun(id, r -> {
            if (!code.matches("[0-9A-Fa-f]{1,4}")) return E_VALUE;
            r.content.append("<w:sym w:font=\"").append(attr(font)).append("\" w:char=\"").append(code)
                    .append("\"/>");
            return 0;
        });
    }

    /** A character by its code: s the code in hexadecimal, or with s empty the number n. */
    public static int addUnicodeChar(int id, String s, int n) {
        return onRun(id, r -> {
            int cp = n;
            if (!s.isEmpty()) {
                String h = s.startsWith("U+") || s.startsWith("u+") ? s.substring(2) : s;
                if (!h.matches("[0-9A-Fa-f]{1,6}")) return E_VALUE;
                cp = Integer.parseInt(h, 16);
            }
            if (cp <= 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return E_VALUE;
            r.text(new String(Character.toChars(cp)));
            return 0;
        });
    }

    public static int setRRFonts(int id, String font) {
        return onRun(id, r -> {
            r.props.font = font;
            return 0;
        });
    }

    public static int setRSz(int id, int size) {
        return onRun(id, r -> {
            if (size <= 0) return E_VALUE;
            r.props.size = 2 * size;
            return 0;
        });
    }

    public static int setRB(int id, int flag) {
        return onRun(id, r -> {
            r.props.bold = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    public static int setRI(int id, int flag) {
        return onRun(id, r -> {
            r.props.italic = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    public static int setRColor(int id, String color) {
        return onRun(id, r -> {
            r.props.color = colour(color);
            return 0;
        });
    }

    public static int setRValign(int id, String align) {
        return onRun(id, r -> {
            String v = oneOf(align, "baseline", "superscript", "subscript");
            if (v == null) return E_VALUE;
            r.props.valign = v;
            return 0;
        });
    }

    public static int setRunShd(int id, String val, String color, String fill) {
        return onRun(id, r -> {
            r.props.shdVal = val;
            r.props.shdColor = colour(color);
            r.props.shdFill = colour(fill);
            return 0;
        });
    }

    public static int setRunHightlight(int id, String color) {
        return onRun(id, r -> {
            String v = oneOf(color, "black", "blue", "cyan", "green", "magenta", "red", "yellow", "white",
                    "darkBlue", "darkCyan", "darkGreen", "darkMagenta", "darkRed", "darkYellow", "darkGray",
                    "lightGray", "none");
            if (v == null) return E_VALUE;
            r.props.highlight = v;
            return 0;
        });
    }

    // ---- images ----------------------------------------------------------------

    /** Reads the image (a name relative to dir unless absolute) for the next image call. */
    public static int readImageFile(int id, String dir, String file, int opt) {
        return on(id, d -> {
            File f = new File(file);
            if (!f.isAbsolute()) f = new File(dir, file);
            byte[] bytes;
            try {
                bytes = Files.readAllBytes(f.toPath());
            } catch (IOException e) {
                return E_IO;
            }
            Image im = sniff(bytes);
            if (im == null) return E_NOIMAGE;
            d.pending = im;
            return 0;
        });
    }

    /** The kind and pixel size of a PNG, JPEG or GIF image. */
    static Image sniff(byte[] b) {
        Image im = new Image();
        im.bytes = b;
        if (b.length >= 24 && (b[0] & 0xFF) == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
            im.ext = "png";
            im.w = be32(b, 16);
            im.h = be32(b, 20);
        } else if (b.length >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
            im.ext = "gif";
            im.w = (b[6] & 0xFF) | (b[7] & 0xFF) << 8;
            im.h = (b[8] & 0xFF) | (b[9] & 0xFF) << 8;
        } else if (b.length >= 4 && (b[0] & 0xFF) == 0xFF && (b[1] & 0xFF) == 0xD8) {
            im.ext = "jpeg";
            int k = 2;
            while (k + 9 < b.length) {
                if ((b[k] & 0xFF) != 0xFF) return null;
                int marker = b[k + 1] & 0xFF, len = (b[k + 2] & 0xFF) << 8 | (b[k + 3] & 0xFF);
                if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                    im.h = (b[k + 5] & 0xFF) << 8 | (b[k + 6] & 0xFF);
                    im.w = (b[k + 7] & 0xFF) << 8 | (b[k + 8] & 0xFF);
                    break;
                }
                k += 2 + len;
            }
        } else {
            return null;
        }
        return im.w > 0 && im.h > 0 ? im : null;
    }

    static int be32(byte[] b, int k) {
        return (b[k] & 0xFF) << 24 | (b[k + 1] & 0xFF) << 16 | (b[k + 2] & 0xFF) << 8 | (b[k + 3] & 0xFF);
    }

    /** The drawing of the pending image, w and h in pixels (-1: the image's own, kept in proportion). */
    static String drawing(Doc d, int w, int h) {
        Image im = d.pending;
        d.pending = null;
        if (w <= 0 && h <= 0) {
            w = im.w;
            h = im.h;
        } else if (w <= 0) {
            w = (int) Math.max(1, (long) im.w * h / im.h);
        } else if (h <= 0) {
            h = (int) Math.max(1, (long) im.h * w / im.w);
        }
        int n = d.nextImage++;
        String name = "media/image" + n + "." + im.ext;
        d.media.put("word/" + name, im.bytes);
        String rid = "rIdOv" + (d.nextRel++);
        d.rels.add("<Relationship Id=\"" + rid
                + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\""
                + name + "\"/>");
        long cx = 9525L * w, cy = 9525L * h;
        return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx
                + "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + n + "\" name=\"Picture " + n
                + "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                + "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"image" + n + "." + im.ext
                + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + rid
                + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
                + "<a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                + "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    }

    /** The image read last as a paragraph of its own, w and h in pixels (-1 its own size). */
    public static int addImage(int id, int w, int h, int opt, int one) {
        return on(id, d -> {
            if (d.pending == null) return E_NOIMAGE;
            Para p = new Para();
            p.raw = drawing(d, w, h);
            d.body.add(p);
            d.current = null;
            return 0;
        });
    }

    /** The image read last into a cell: cellopt 0 replaces the cell's content, else adds to it. */
    public static int addImageToCell(int id, int tid, int row, int col, int cellopt, int opt, int w, int h) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            if (d.pending == null) return E_NOIMAGE;
            Para p = new Para();
            p.raw = drawing(d, w, h);
            if (cellopt == 0) c.content.clear();
            c.content.add(p);
            return 0;
        });
    }

    // ---- tables ----------------------------------------------------------------

    /** A table of rows x cols empty cells: width in twips (-1 automatic), b 1 with borders, add 1 into the body. */
    public static int newTable(int id, int rows, int cols, int width, int b, int add) {
        return on(id, d -> {
            if (rows < 0 || cols < 0 || (long) rows * cols > 10_000_000L) return E_RANGE;
            Table t = new Table();
            t.cols = cols;
            t.borders = b != 0;
            if (width >= 0) {
                t.width = width;
                t.widthType = "dxa";
            }
            for (int r = 0; r < rows; ++r) t.rows.add(new Row(cols));
            d.tables.add(t);
            if (add != 0) {
                d.body.add(t);
                d.current = null;
            }
            return d.tables.size() - 1;
        });
    }

    /** Table inner moved into the cell: b 1 with borders; add 0 keeps what the cell held. */
    public static int addTableToCell(int id, int tid, int row, int col, int inner, int b, int add) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            Table in = table(d, inner);
            if (in == null || in == t || in.nested) return E_NOTABLE;
            d.body.remove(in);
            in.nested = true;
            in.borders = b != 0;
            if (add == 0) c.content.clear();
            c.content.add(in);
            return 0;
        });
    }

    /**
     * Header texts for table x: the row names down column 1 and the column
     * names along row 1 (each when its flag is set), s1 the top-left text, s2
     * and s3 the alignment of the row and column names, y 1 for bold names,
     * s4 their font.
     */
    public static int tableAddMatrix(int id, int x, String s1, int rowflag, String[] rownames, int colflag,
            String[] colnames, String s2, String s3, int y, String s4) {
        return onTable(id, x, (d, t) -> {
            int off = colflag != 0 ? 1 : 0, coff = rowflag != 0 ? 1 : 0;
            if (colnames != null)
                for (int k = 0; k < colnames.length; ++k) {
                    Cell c = t.cell(1, k + 1 + coff);
                    if (c == null) return E_RANGE;
                    header(c, colnames[k], s3, y, s4);
                }
            if (rownames != null)
                for (int k = 0; k < rownames.length; ++k) {
                    Cell c = t.cell(k + 1 + off, 1);
                    if (c == null) return E_RANGE;
                    header(c, rownames[k], s2, y, s4);
                }
            if (!s1.isEmpty() && t.cell(1, 1) != null) t.cell(1, 1).setText(s1);
            return 0;
        });
    }

    static void header(Cell c, String text, String align, int bold, String font) {
        String jc = jcOf(align);
        if (jc != null) c.jc = jc;
        if (bold != 0) c.text.bold = 1;
        if (!font.isEmpty()) c.text.font = font;
        c.setText(text);
    }

    /** Border side s1 (or "all") in style s2, colour s3, size p (eighths of a point, 0: 4), space q. */
    public static int setTableBorder(int id, int tid, String side, String color, int size, int space, int unused,
            String style) {
        return onTable(id, tid, (d, t) -> {
            String st = style.isEmpty() ? "single" : style;
            int sz = size > 0 ? size : 4, sp = Math.max(space, 0);
            if ("all".equalsIgnoreCase(side)) {
                for (String s : TABLE_SIDES) t.borderXml.put(s, border(s, st, sz, sp, colour(color)));
                return 0;
            }
            String s = oneOf(side, TABLE_SIDES);
            if (s == null) return E_VALUE;
            t.borderXml.put(s, border(s, st, sz, sp, colour(color)));
            return 0;
        });
    }

    static String widthType(String s) {
        return oneOf(s, "dxa", "pct", "auto", "nil");
    }

    public static int setTableWidth(int id, int tid, String type, int n) {
        return onTable(id, tid, (d, t) -> {
            String v = widthType(type);
            if (v == null || n < 0) return E_VALUE;
            t.widthType = v;
            t.width = n;
            return 0;
        });
    }

    public static int setJc(int id, int tid, String align) {
        return onTable(id, tid, (d, t) -> {
            String v = jcOf(align);
            if (v == null) return E_VALUE;
            t.jc = v;
            return 0;
        });
    }

    public static int setTblInd(int id, int tid, String type, int n) {
        return onTable(id, tid, (d, t) -> {
            String v = widthType(type);
            if (v == null || n < 0) return E_VALUE;
            t.indType = v;
            t.ind = n;
            return 0;
        });
    }

    public static int setTblCellMargin(int id, int tid, String side, String type, int n) {
        return onTable(id, tid, (d, t) -> {
            String s = oneOf(side, "top", "left", "start", "bottom", "right", "end");
            String v = widthType(type);
            if (s == null || v == null || n < 0) return E_VALUE;
            t.margins.put(s, "<w:" + s + " w:w=\"" + n + "\" w:type=\"" + v + "\"/>");
            return 0;
        });
    }

    public static int setCellSpacing(int id, int tid, String type, int n) {
        return onTable(id, tid, (d, t) -> {
            String v = widthType(type);
            if (v == null || n < 0) return E_VALUE;
            t.spacingType = v;
            t.spacing = n;
            return 0;
        });
    }

    public static int setLayout(int id, int tid, String layout) {
        return onTable(id, tid, (d, t) -> {
            String v = oneOf(layout, "fixed", "autofit");
            if (v == null) return E_VALUE;
            t.layout = v;
            return 0;
        });
    }

    public static int getRowCount(int id, int tid) {
        return onTable(id, tid, (d, t) -> t.rows.size());
    }

    public static int getColumnCount(int id, int tid, int row) {
        return onTable(id, tid, (d, t) -> row < 1 || row > t.rows.size() ? E_RANGE : t.rows.get(row - 1).cells.size());
    }

    /** n rows after row (0: at the top), each with as many cells as the row has. */
    public static int addRowAfter(int id, int tid, int row, int n) {
        return onTable(id, tid, (d, t) -> addRows(t, row, n));
    }

    public static int addRowBefore(int id, int tid, int row, int n) {
        return onTable(id, tid, (d, t) -> row < 1 ? E_RANGE : addRows(t, row - 1, n));
    }

    static int addRows(Table t, int after, int n) {
        if (after < 0 || after > t.rows.size() || n < 1 || n > 100000) return E_RANGE;
        int cells = t.rows.isEmpty() ? t.cols : t.rows.get(Math.max(after, 1) - 1).cells.size();
        for (int k = 0; k < n; ++k) t.rows.add(after, new Row(cells));
        return 0;
    }

    public static int rmRow(int id, int tid, int row) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            t.rows.remove(row - 1);
            return 0;
        });
    }

    public static int setRowJc(int id, int tid, int row, String align) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            String v = jcOf(align);
            if (v == null) return E_VALUE;
            t.rows.get(row - 1).jc = v;
            return 0;
        });
    }

    public static int setRowHeader(int id, int tid, int row, int flag) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            t.rows.get(row - 1).header = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    public static int setRowCantSplit(int id, int tid, int row, int flag) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            t.rows.get(row - 1).cantSplit = flag != 0 ? 1 : 0;
            return 0;
        });
    }

    /** The cells of the row lose their border on side s ("all": every side). */
    public static int rmRowBorder(int id, int tid, int row, String side) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            boolean all = "all".equalsIgnoreCase(side);
            String s = all ? null : oneOf(side, SIDES);
            if (!all && s == null) return E_VALUE;
            for (Cell c : t.rows.get(row - 1).cells)
                for (String x : SIDES)
                    if (all ? !"start".equals(x) && !"end".equals(x) : x.equals(s))
                        c.borders.put(x, border(x, "nil", 0, 0, "auto"));
            return 0;
        });
    }

    /** A new cell holding text before cell col of the row (one past the last: at the end). */
    public static int addCell(int id, int tid, int row, int col, String text) {
        return onTable(id, tid, (d, t) -> {
            if (row < 1 || row > t.rows.size()) return E_RANGE;
            List<Cell> cs = t.rows.get(row - 1).cells;
            if (col < 1 || col > cs.size() + 1) return E_RANGE;
            cs.add(col - 1, new Cell(text));
            return 0;
        });
    }

    public static int rmCell(int id, int tid, int row, int col) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            t.rows.get(row - 1).cells.remove(col - 1);
            return 0;
        });
    }

    /** The cell's text: n 0 replaces what it holds, else adds a paragraph. */
    public static int modCell(int id, int tid, int row, int col, int n, String text) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            if (n == 0) c.setText(text);
            else c.content.add(c.para(text));
            return 0;
        });
    }

    public static int modCellPjc(int id, int tid, int row, int col, String align) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            String v = jcOf(align);
            if (v == null) return E_VALUE;
            c.jc = v;
            c.restyle();
            return 0;
        });
    }

    public static int setCellValign(int id, int tid, int row, int col, String align) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            String v = oneOf(align, "top", "center", "bottom", "both");
            if (v == null) return E_VALUE;
            c.valign = v;
            return 0;
        });
    }

    public static int setCellTextValign(int id, int tid, int row, int col, String align) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            String v = oneOf(align, "baseline", "superscript", "subscript");
            if (v == null) return E_VALUE;
            c.textValign = v;
            c.restyle();
            return 0;
        });
    }

    public static int setCellColor(int id, int tid, int row, int col, String color) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            c.text.color = colour(color);
            c.restyle();
            return 0;
        });
    }

    public static int setCellFont(int id, int tid, int row, int col, String font) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            c.text.font = font;
            c.restyle();
            return 0;
        });
    }

    public static int setCellSize(int id, int tid, int row, int col, int size) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            if (size <= 0) return E_VALUE;
            c.text.size = 2 * size;
            c.restyle();
            return 0;
        });
    }

    public static int setCellBold(int id, int tid, int row, int col, int flag) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            c.text.bold = flag != 0 ? 1 : 0;
            c.restyle();
            return 0;
        });
    }

    public static int setCellItalic(int id, int tid, int row, int col, int flag) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            c.text.italic = flag != 0 ? 1 : 0;
            c.restyle();
            return 0;
        });
    }

    /** The cell merged with the n - 1 cells below it. */
    public static int setCellRowSpan(int id, int tid, int row, int col, int n) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            if (n < 1 || row + n - 1 > t.rows.size()) return E_RANGE;
            for (int k = 1; k < n; ++k)
                if (t.cell(row + k, col) == null) return E_RANGE;
            c.vmerge = n > 1 ? "restart" : null;
            for (int k = 1; k < n; ++k) {
                Cell below = t.cell(row + k, col);
                below.vmerge = "continue";
                below.span = c.span;
            }
            return 0;
        });
    }

    /** The cell merged with the n - 1 cells after it in its row. */
    public static int setCellColSpan(int id, int tid, int row, int col, int n) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            List<Cell> cs = t.rows.get(row - 1).cells;
            if (n < 1 || col + n - 1 > cs.size()) return E_RANGE;
            for (int k = 1; k < n; ++k) c.span += cs.remove(col).span;
            return 0;
        });
    }

    public static int setCellShd(int id, int tid, int row, int col, String val, String color, String fill) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            c.shdVal = val;
            c.shdColor = colour(color);
            c.shdFill = colour(fill);
            return 0;
        });
    }

    /** Border side s1 (or "all") in style s2 and colour s3. */
    public static int setCellBorder(int id, int tid, int row, int col, String side, String style, String color) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            String st = style.isEmpty() ? "single" : style;
            if ("all".equalsIgnoreCase(side)) {
                for (String s : TABLE_SIDES) c.borders.put(s, border(s, st, 4, 0, colour(color)));
                return 0;
            }
            String s = oneOf(side, SIDES);
            if (s == null) return E_VALUE;
            c.borders.put(s, border(s, st, 4, 0, colour(color)));
            return 0;
        });
    }

    public static int setCellWidth(int id, int tid, int row, int col, String type, int n) {
        return onCell(id, tid, row, col, (d, t, c) -> {
            String v = widthType(type);
            if (v == null || n < 0) return E_VALUE;
            c.widthType = v;
            c.width = n;
            return 0;
        });
    }

    public static int getCellWidth(int id, int tid, int row, int col) {
        return onCell(id, tid, row, col, (d, t, c) -> c.width >= 0 ? c.width : 0);
    }

}
