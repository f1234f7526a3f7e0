<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns the base document of the ILX deal export into one REGT element per deal,
     each child named after a column of the staging table RegtImport. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/DEALS">
    <REGTS>
      <xsl:apply-templates select="DEAL"/>
    </REGTS>
  </xsl:template>
  <xsl:template match="DEAL">
    <REGT>
      <Control><xsl:value-of select="DEAL_NO"/></Control>
      <Own1Type><xsl:value-of select="BUYER_TYPE"/></Own1Type>
      <Own1Character><xsl:value-of select="BUYER_ID"/></Own1Character>
      <OwnA1Suffix><xsl:value-of select="BUYER_DOB"/></OwnA1Suffix>
      <Own1LastName><xsl:value-of select="BUYER_LAST"/></Own1LastName>
      <Own1FirstName><xsl:value-of select="BUYER_FIRST"/></Own1FirstName>
      <Own1MiddleName><xsl:value-of select="BUYER_MIDDLE"/></Own1MiddleName>
      <OwnAddress1><xsl:value-of select="ADDRESS1"/></OwnAddress1>
      <OwnDwellAddress1><xsl:value-of select="ADDRESS2"/></OwnDwellAddress1>
      <OwnZIP><xsl:value-of select="ZIP"/></OwnZIP>
      <OwnCity><xsl:value-of select="CITY"/></OwnCity>
      <OwnState><xsl:value-of select="STATE"/></OwnState>
      <OwnCounty><xsl:value-of select="COUNTY"/></OwnCounty>
      <Own2Type><xsl:value-of select="COBUYER_TYPE"/></Own2Type>
      <Own2Character><xsl:value-of select="COBUYER_ID"/></Own2Character>
      <OwnA2Suffix><xsl:value-of select="COBUYER_DOB"/></OwnA2Suffix>
      <Own2LastName><xsl:value-of select="COBUYER_LAST"/></Own2LastName>
      <Own2FirstName><xsl:value-of select="COBUYER_FIRST"/></Own2FirstName>
      <Own2MiddleName><xsl:value-of select="COBUYER_MIDDLE"/></Own2MiddleName>
      <Lien2MiddleName><xsl:value-of select="COBUYER_ZIP"/></Lien2MiddleName>
      <Lien1LastName><xsl:value-of select="LIEN_NAME"/></Lien1LastName>
      <Lease1Id><xsl:value-of select="LIEN_ADDRESS"/></Lease1Id>
      <Lien1City><xsl:value-of select="LIEN_CITY"/></Lien1City>
      <Lien1State><xsl:value-of select="LIEN_STATE"/></Lien1State>
      <Lien1ZIP><xsl:value-of select="LIEN_ZIP"/></Lien1ZIP>
      <Lien1Date><xsl:value-of select="LIEN_DATE"/></Lien1Date>
      <VehicleStatus><xsl:value-of select="NEW_USED"/></VehicleStatus>
      <VehVIN><xsl:value-of select="VIN"/></VehVIN>
      <VehOdomStatus><xsl:value-of select="ODOM_STATUS"/></VehOdomStatus>
      <VehOdom><xsl:value-of select="ODOMETER"/></VehOdom>
      <NotaryDate><xsl:value-of select="SALE_DATE"/></NotaryDate>
      <Cost><xsl:value-of select="PRICE"/></Cost>
      <TradeVIN><xsl:value-of select="TRADE_VIN"/></TradeVIN>
      <TradeAmount><xsl:value-of select="TRADE_ALLOWANCE"/></TradeAmount>
      <Plate><xsl:value-of select="PLATE"/></Plate>
      <xsl:if test="DEAL_TYPE = 'L'">
        <OwnCheck>Y</OwnCheck>
        <LeaseNameType><xsl:value-of select="LESSOR_TYPE"/></LeaseNameType>
        <InsAgent><xsl:value-of select="LESSOR_NAME"/></InsAgent>
        <LeaseAddress><xsl:value-of select="LESSOR_ADDRESS"/></LeaseAddress>
        <LeaseCity><xsl:value-of select="LESSOR_CITY"/></LeaseCity>
        <LeaseState><xsl:value-of select="LESSOR_STATE"/></LeaseState>
        <LeaseZIP><xsl:value-of select="LESSOR_ZIP"/></LeaseZIP>
        <Lease1Character><xsl:value-of select="LESSOR_ID"/></Lease1Character>
      </xsl:if>
    </REGT>
  </xsl:template>
</xsl:stylesheet>
