"""Opens an edited package in readers that share no code with the add-on, and prints what they find.

usage: read_package.py ORIGINAL EDITED
"""

import json
import sys
import zipfile

import docx
import openpyxl
from docx.opc.constants import CONTENT_TYPE, RELATIONSHIP_TYPE
from docx.opc.package import OpcPackage
from lxml import etree

SCHEMAS = "{http://schemas.openxmlformats.org/"
PROPERTY = SCHEMAS + "officeDocument/2006/custom-properties}property"
STRING = SCHEMAS + "officeDocument/2006/docPropsVTypes}lpwstr"
SLIDE_TEXT = SCHEMAS + "drawingml/2006/main}t"


def title(path):
    if path.endswith(".docx"):
        return docx.Document(path).paragraphs[0].text
    if path.endswith(".xlsx"):
        return openpyxl.load_workbook(path).active["A1"].value
    slide = OpcPackage.open(path).main_document_part.part_related_by(RELATIONSHIP_TYPE.SLIDE)
    return etree.fromstring(slide.blob).findtext(".//" + SLIDE_TEXT)


def properties(path):
    part = OpcPackage.open(path).part_related_by(RELATIONSHIP_TYPE.CUSTOM_PROPERTIES)
    assert part.content_type == CONTENT_TYPE.OFC_CUSTOM_PROPERTIES, part.content_type
    return {item.get("name"): item.findtext(STRING) for item in etree.fromstring(part.blob).iter(PROPERTY)}


def entries(path):
    with zipfile.ZipFile(path) as archive:
        return {
            entry.filename: (archive.read(entry), entry.compress_type, entry.compress_size, entry.date_time)
            for entry in archive.infolist()
        }


original, edited = sys.argv[1:]
before, after = entries(original), entries(edited)
changed = sorted(name for name in before.keys() | after.keys() if before.get(name) != after.get(name))
json.dump({"title": title(edited), "properties": properties(edited), "changed": changed}, sys.stdout)
