#!/usr/bin/env bash
# Makes the workbooks beside the tests, by hand (the tests only read them): the sample
# department's exports and a member's reply saved by LibreOffice Calc, sheets with what a
# workbook of preferences must not hold, and files that are no sheet at all. Needs
# LibreOffice Calc (soffice) and a built tarvelo-cli:
#   bash core/entry/testdata/workbooks/make_fixtures.sh build/dev/cli/tarvelo-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp -r "$here/../../../../examples" dep
# LibreOffice's own profile in the temporary folder, so the user's is never touched.
soffice=(soffice -env:UserInstallation=file://$work/profile --headless)
csv_utf8_semicolon='Text - txt - csv (StarCalc):59,34,76,1'

# The exports, opened in Calc and saved as workbooks.
"$cli" exportar Prof prof_export.csv --folder dep >/dev/null
"$cli" exportar JtpAy1 jtpay1_export.csv --folder dep >/dev/null
"${soffice[@]}" --infilter="$csv_utf8_semicolon" --convert-to xlsx prof_export.csv jtpay1_export.csv >/dev/null
"${soffice[@]}" --infilter="$csv_utf8_semicolon" --convert-to ods prof_export.csv >/dev/null

# A member's reply: the sheet `planillas` wrote, its answers changed (3 turns, Física I as
# the third option), saved again by Calc as .xlsx and as .ods.
"$cli" planillas Prof sheets --folder dep >/dev/null
mkdir reply && (cd reply && unzip -q "../sheets/Acosta Natalia.xlsx")
sed -i 's|<c r="B2" s="\([0-9]*\)"><v>2</v></c>|<c r="B2" s="\1"><v>3</v></c>|' reply/xl/worksheets/sheet1.xml
sed -i 's|Cálculo Numérico</t>|Física I</t>|' reply/xl/sharedStrings.xml
(cd reply && zip -q -r -X "../Acosta Natalia.xlsx" '[Content_Types].xml' _rels docProps xl)
mkdir saved
"${soffice[@]}" --convert-to xlsx --outdir saved "Acosta Natalia.xlsx" >/dev/null
"${soffice[@]}" --convert-to ods --outdir saved "Acosta Natalia.xlsx" >/dev/null
cp saved/"Acosta Natalia.xlsx" reply_acosta.xlsx
cp saved/"Acosta Natalia.ods" reply_acosta.ods

# What a sheet of preferences must not hold, each written by hand as a flat OpenDocument
# sheet and saved by Calc in both formats.
flat() { # name, rows of cells
  cat >"$1.fods" <<FODS
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="N37"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year/></number:date-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N37"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Prof">
<table:table-row>
<table:table-cell office:value-type="string"><text:p>Docente</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Turnos</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Opción 1</text:p></table:table-cell>
</table:table-row>
$2
</table:table></office:spreadsheet></office:body></office:document>
FODS
  "${soffice[@]}" --convert-to xlsx "$1.fods" >/dev/null
  "${soffice[@]}" --convert-to ods "$1.fods" >/dev/null
}
name() { echo "<table:table-cell office:value-type=\"string\"><text:p>$1</text:p></table:table-cell>"; }
course='<table:table-cell office:value-type="string"><text:p>Física I</text:p></table:table-cell>'
flat formula "<table:table-row>$(name 'Aguirre Héctor')<table:table-cell table:formula=\"of:=1+1\" office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>$course</table:table-row>"
flat merged "<table:table-row>$(name 'Aguirre Héctor')<table:table-cell table:number-columns-spanned=\"2\" office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell><table:covered-table-cell/></table:table-row>"
flat date_turns "<table:table-row>$(name 'Aguirre Héctor')<table:table-cell table:style-name=\"ce1\" office:value-type=\"date\" office:date-value=\"2027-03-02\"><text:p>02/03/27</text:p></table:table-cell>$course</table:table-row>"
flat decimal_turns "<table:table-row>$(name 'Aguirre Héctor')<table:table-cell office:value-type=\"float\" office:value=\"2.5\"><text:p>2,5</text:p></table:table-cell>$course</table:table-row>"

# Files that are no sheet: Excel 97-2003's workbook and a PDF, from Calc; a zip of a text.
"${soffice[@]}" --infilter="$csv_utf8_semicolon" --convert-to xls prof_export.csv >/dev/null
"${soffice[@]}" --infilter="$csv_utf8_semicolon" --convert-to pdf prof_export.csv >/dev/null
printf 'Docente;Turnos\r\n' >lista.txt && zip -q -X other.zip lista.txt

# Zip bombs, made with Python's zipfile: one whose directory says it unpacks to 101 MB
# (refused before inflating), one that says 100 bytes but inflates to 1 MB, and one whose
# XML declares entities that expand to 10^9 letters.
python3 - <<'PY'
import struct, zipfile
with zipfile.ZipFile("bomb.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("xl/workbook.xml", b"\0" * (101 * 1024 * 1024))
with zipfile.ZipFile("lying.xlsx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("xl/workbook.xml", b"<" * (1024 * 1024))
data = bytearray(open("lying.xlsx", "rb").read())
local = data.find(b"PK\x03\x04"); struct.pack_into("<I", data, local + 22, 100)
central = data.find(b"PK\x01\x02"); struct.pack_into("<I", data, central + 24, 100)
open("lying.xlsx", "wb").write(data)
laughs = '<?xml version="1.0"?><!DOCTYPE w [<!ENTITY a "aaaaaaaaaa">' + "".join(
    '<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(8)) + ']><workbook>&i;</workbook>'
with zipfile.ZipFile("laughs.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", laughs)
PY

cp prof_export.xlsx prof_export.ods jtpay1_export.xlsx reply_acosta.xlsx reply_acosta.ods \
  formula.xlsx formula.ods merged.xlsx merged.ods date_turns.xlsx date_turns.ods \
  decimal_turns.xlsx decimal_turns.ods prof_export.xls prof_export.pdf other.zip bomb.xlsx lying.xlsx laughs.xlsx "$here/"
ls -l "$here"
