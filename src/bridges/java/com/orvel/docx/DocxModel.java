package com.orvel.docx;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The documents the Word document class keeps between calls: body parts
 * (paragraphs with their runs, tables with their rows and cells, the XML
 * of a loaded document's parts), each writing its own WordprocessingML,
 * and the text and attribute helpers they share.
 */
final class DocxModel {
    /** The failure codes of the document class. */
    static final int E_NODOC = -2, E_NOTABLE = -3, E_RANGE = -4, E_VALUE = -5, E_IO = -6, E_FULL = -7,
            E_NOIMAGE = -8, E_INTERNAL = -99;

    private DocxModel() {}

    // ---- the model -------------------------------------------------------------

    /** A body part: a paragraph, a table, or the XML of a loaded part. */
    interface Part {
        void xml(StringBuilder b, Doc d);
    }

    static final class Props {
        String font, color, valign, shdVal, shdColor, shdFill, highlight;
        int size = -1, bold = -1, italic = -1;

        void copyFrom(Props o) {
            if (o.font != null) font = o.font;
            if (o.color != null) color = o.color;
            if (o.valign != null) valign = o.valign;
            if (o.shdVal != null) { shdVal = o.shdVal; shdColor = o.shdColor; shdFill = o.shdFill; }
            if (o.highlight != null) highlight = o.highlight;
            if (o.size >= 0) size = o.size;
            if (o.bold >= 0) bold = o.bold;
            if (o.italic >= 0) italic = o.italic;
        }

        boolean empty() {
            return font == null && color == null && valign == null && shdVal == null && highlight == null && size < 0
                    && bold < 0 && italic < 0;
        }

        void xml(StringBuilder b) {
            if (empty()) return;
            b.append("<w:rPr>");
            if (font != null) b.append("<w:rFonts w:ascii=\"").append(attr(font)).append("\" w:hAnsi=\"")
                    .append(attr(font)).append("\" w:eastAsia=\"").append(attr(font)).append("\" w:cs=\"")
                    .append(attr(font)).append("\"/>");
            if (bold >= 0) b.append(bold != 0 ? "<w:b/>" : "<w:b w:val=\"0\"/>");
            if (italic >= 0) b.append(italic != 0 ? "<w:i/>" : "<w:i w:val=\"0\"/>");
            if (color != null) b.append("<w:color w:val=\"").append(attr(color)).append("\"/>");
            if (size >= 0) b.append("<w:sz w:val=\"").append(size).append("\"/><w:szCs w:val=\"").append(size)
                    .append("\"/>");
            if (highlight != null) b.append("<w:highlight w:val=\"").append(attr(highlight)).append("\"/>");
            if (shdVal != null) shd(b, shdVal, shdColor, shdFill);
            if (valign != null) b.append("<w:vertAlign w:val=\"").append(attr(valign)).append("\"/>");
            b.append("</w:rPr>");
        }
    }

    static final class Run {
        final Props props = new Props();
        final StringBuilder content = new StringBuilder();  // run content XML

        void text(String t) {
            content.append("<w:t xml:space=\"preserve\">").append(DocxModel.text(t, true)).append("</w:t>");
        }

        void xml(StringBuilder b) {
            b.append("<w:r>");
            props.xml(b);
            b.append(content);
            b.append("</w:r>");
        }
    }

    static final class Para implements Part {
        String style, jc, valign, indKind, shdVal, shdColor, shdFill;
        int ind = 0;
        final Props text = new Props();  // the paragraph's text properties
        final List<Run> runs = new ArrayList<>();
        String raw;  // content placed as it stands (an image)

        Run run() {
            if (runs.isEmpty()) newRun();
            return runs.get(runs.size() - 1);
        }

        Run newRun() {
            Run r = new Run();
            r.props.copyFrom(text);
            runs.add(r);
            return r;
        }

        public void xml(StringBuilder b, Doc d) {
            b.append("<w:p>");
            StringBuilder p = new StringBuilder();
            if (style != null) p.append("<w:pStyle w:val=\"").append(attr(style)).append("\"/>");
            if (shdVal != null) shd(p, shdVal, shdColor, shdFill);
            if (indKind != null) p.append("<w:ind w:").append(indKind).append("=\"").append(ind).append("\"/>");
            if (jc != null) p.append("<w:jc w:val=\"").append(jc).append("\"/>");
            if (valign != null) p.append("<w:textAlignment w:val=\"").append(valign).append("\"/>");
            if (p.length() > 0) b.append("<w:pPr>").append(p).append("</w:pPr>");
            for (Run r : runs) r.xml(b);
            if (raw != null) b.append(raw);
            b.append("</w:p>");
        }
    }

    static final class Raw implements Part {
        final String xml;

        Raw(String xml) { this.xml = xml; }

        public void xml(StringBuilder b, Doc d) { b.append(xml); }
    }

    static final class Cell {
        int span = 1;
        String vmerge;  // "restart", "continue" or null
        String jc, valign, textValign, shdVal, shdColor, shdFill, widthType;
        int width = -1;
        final Map<String, String> borders = new LinkedHashMap<>();
        final Props text = new Props();
        final List<Part> content = new ArrayList<>();

        Cell(String t) { setText(t); }

        void setText(String t) {
            content.clear();
            content.add(para(t));
        }

        Para para(String t) {
            Para p = new Para();
            p.jc = jc;
            p.text.copyFrom(text);
            if (textValign != null) p.text.valign = textValign;
            if (t != null && !t.isEmpty()) p.newRun().text(t);
            return p;
        }

        /** Applies the cell's text properties to the paragraphs it holds. */
        void restyle() {
            for (Part x : content)
                if (x instanceof Para) {
                    Para p = (Para) x;
                    p.jc = jc;
                    p.text.copyFrom(text);
                    if (textValign != null) p.text.valign = textValign;
                    for (Run r : p.runs) {
                        r.props.copyFrom(text);
                        if (textValign != null) r.props.valign = textValign;
                    }
                }
        }

        void xml(StringBuilder b, Doc d) {
            b.append("<w:tc><w:tcPr>");
            if (width >= 0) b.append("<w:tcW w:w=\"").append(width).append("\" w:type=\"")
                    .append(widthType == null ? "dxa" : widthType).append("\"/>");
            if (span > 1) b.append("<w:gridSpan w:val=\"").append(span).append("\"/>");
            if (vmerge != null) b.append("restart".equals(vmerge) ? "<w:vMerge w:val=\"restart\"/>" : "<w:vMerge/>");
            if (!borders.isEmpty()) {
                b.append("<w:tcBorders>");
                for (String side : SIDES) if (borders.containsKey(side)) b.append(borders.get(side));
                b.append("</w:tcBorders>");
            }
            if (shdVal != null) shd(b, shdVal, shdColor, shdFill);
            if (valign != null) b.append("<w:vAlign w:val=\"").append(valign).append("\"/>");
            b.append("</w:tcPr>");
            boolean endsInPara = false;
            for (Part x : content) {
                x.xml(b, d);
                endsInPara = x instanceof Para || x instanceof Raw;
            }
            if (!endsInPara) b.append("<w:p/>");  // a cell ends with a paragraph
            b.append("</w:tc>");
        }
    }

    static final class Row {
        final List<Cell> cells = new ArrayList<>();
        int header = 0, cantSplit = 0;
        String jc;

        Row(int n) { for (int k = 0; k < n; ++k) cells.add(new Cell("")); }
    }

    static final class Table implements Part {
        final List<Row> rows = new ArrayList<>();
        int cols;
        boolean borders;
        String widthType = "auto", jc, layout, indType, spacingType;
        int width = 0, ind = -1, spacing = -1;
        final Map<String, String> borderXml = new LinkedHashMap<>();
        final Map<String, String> margins = new LinkedHashMap<>();
        boolean nested;

        public void xml(StringBuilder b, Doc d) {
            if (rows.isEmpty()) return;  // a table without rows is not written
            b.append("<w:tbl><w:tblPr><w:tblW w:w=\"").append(width).append("\" w:type=\"").append(widthType)
                    .append("\"/>");
            if (jc != null) b.append("<w:jc w:val=\"").append(jc).append("\"/>");
            if (spacing >= 0) b.append("<w:tblCellSpacing w:w=\"").append(spacing).append("\" w:type=\"")
                    .append(spacingType).append("\"/>");
            if (ind >= 0) b.append("<w:tblInd w:w=\"").append(ind).append("\" w:type=\"").append(indType)
                    .append("\"/>");
            Map<String, String> all = new LinkedHashMap<>();
            if (borders) for (String side : TABLE_SIDES) all.put(side, border(side, "single", 4, 0, "auto"));
            all.putAll(borderXml);
            if (!all.isEmpty()) {
                b.append("<w:tblBorders>");
                for (String side : TABLE_SIDES) if (all.containsKey(side)) b.append(all.get(side));
                b.append("</w:tblBorders>");
            }
            if (layout != null) b.append("<w:tblLayout w:type=\"").append(layout).append("\"/>");
            if (!margins.isEmpty()) {
                b.append("<w:tblCellMar>");
                for (String side : SIDES) if (margins.containsKey(side)) b.append(margins.get(side));
                b.append("</w:tblCellMar>");
            }
            b.append("</w:tblPr><w:tblGrid>");
            int grid = Math.max(cols, 1);
            for (Row r : rows) {
                int n = 0;
                for (Cell c : r.cells) n += c.span;
                grid = Math.max(grid, n);
            }
            int colw = Math.max(d.writableWidth() / grid, 1);
            for (int k = 0; k < grid; ++k) b.append("<w:gridCol w:w=\"").append(colw).append("\"/>");
            b.append("</w:tblGrid>");
            for (Row r : rows) {
                b.append("<w:tr>");
                StringBuilder p = new StringBuilder();
                if (r.cantSplit != 0) p.append("<w:cantSplit/>");
                if (r.header != 0) p.append("<w:tblHeader/>");
                if (r.jc != null) p.append("<w:jc w:val=\"").append(r.jc).append("\"/>");
                if (p.length() > 0) b.append("<w:trPr>").append(p).append("</w:trPr>");
                if (r.cells.isEmpty()) b.append("<w:tc><w:p/></w:tc>");
                for (Cell c : r.cells) c.xml(b, d);
                b.append("</w:tr>");
            }
            b.append("</w:tbl>");
        }

        Cell cell(int row, int col) {
            if (row < 1 || row > rows.size()) return null;
            List<Cell> cs = rows.get(row - 1).cells;
            return col < 1 || col > cs.size() ? null : cs.get(col - 1);
        }
    }

    static final class Image {
        byte[] bytes;
        String ext;
        int w, h;
    }

    static final class Doc {
        final List<Part> body = new ArrayList<>();
        final List<Table> tables = new ArrayList<>();
        final Map<String, byte[]> kept = new LinkedHashMap<>();  // a loaded package's other entries
        final List<String> rels = new ArrayList<>();
        final Map<String, byte[]> media = new LinkedHashMap<>();
        String keptSect;  // a loaded document's section properties
        String font = "Calibri", color;
        int size = 11;
        int pageW = 12240, pageH = 15840;
        boolean landscape;
        Para current;
        Image pending;
        int nextRel = 100, nextImage = 1;

        Para para() {
            if (current == null) {
                current = new Para();
                body.add(current);
            }
            return current;
        }

        int writableWidth() {
            return (landscape ? pageH : pageW) - 2 * 1440;
        }
    }

    static final String[] SIDES = {"top", "left", "start", "bottom", "right", "end", "insideH", "insideV"};
    static final String[] TABLE_SIDES = {"top", "left", "bottom", "right", "insideH", "insideV"};

    // ---- helpers ---------------------------------------------------------------

    static String text(String t, boolean keepSpace) {
        StringBuilder b = new StringBuilder(t.length() + 8);
        for (int k = 0; k < t.length(); ++k) {
            char c = t.charAt(k);
            switch (c) {
                case '&': b.append("&amp;"); break;
                case '<': b.append("&lt;"); break;
                case '>': b.append("&gt;"); break;
                case '"': b.append("&quot;"); break;
                // A reference, as a literal one reads as a line feed.
                case '\r': b.append("&#13;"); break;
                default:
                    // Characters XML cannot hold are left out.
                    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
                    if (c == 0xFFFE || c == 0xFFFF) break;
                    b.append(c);
            }
        }
        return b.toString();
    }

    static String attr(String t) {
        return text(t, false);
    }

    static void shd(StringBuilder b, String val, String color, String fill) {
        b.append("<w:shd w:val=\"").append(attr(val.isEmpty() ? "clear" : val)).append("\" w:color=\"")
                .append(attr(color.isEmpty() ? "auto" : color)).append("\" w:fill=\"")
                .append(attr(fill.isEmpty() ? "auto" : fill)).append("\"/>");
    }

    static String border(String side, String style, int size, int space, String color) {
        return "<w:" + side + " w:val=\"" + attr(style) + "\" w:sz=\"" + size + "\" w:space=\"" + space
                + "\" w:color=\"" + attr(color.isEmpty() ? "auto" : color) + "\"/>";
    }

    static String colour(String c) {
        return c.startsWith("#") ? c.substring(1) : c;
    }

    static String oneOf(String v, String... allowed) {
        for (String a : allowed) if (a.equalsIgnoreCase(v)) return a;
        return null;
    }

    static String jcOf(String v) {
        if ("justify".equalsIgnoreCase(v) || "justified".equalsIgnoreCase(v)) return "both";
        return oneOf(v, "left", "right", "center", "both", "distribute", "start", "end");
    }
}
