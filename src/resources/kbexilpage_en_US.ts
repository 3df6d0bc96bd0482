<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
  <context>
    <name>KHalixBexilPage</name>
    <message>
      <source>BexilPage</source>
      <translation>Store</translation>
    </message>
  </context>
  <context>
    <name>KHalixBexilTemplatePage</name>
    <message>
      <source>BexilPageTemplate</source>
      <translation>Templates</translation>
    </message>
  </context>
</TS>
