<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns the base document of the Reynolds deal export into one REGT element per deal,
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
      <Control><xsl:value-of select="DealNo"/></Control>
      <Own1Type><xsl:value-of select="BuyerType"/></Own1Type>
      <Own1Character><xsl:value-of select="BuyerLicense"/></Own1Character>
      <OwnA1Suffix><xsl:value-of select="BuyerBirthDate"/></OwnA1Suffix>
      <Own1LastName><xsl:value-of select="BuyerLastName"/></Own1LastName>
      <Own1FirstName><xsl:value-of select="BuyerFirstName"/></Own1FirstName>
      <Own1MiddleName><xsl:value-of select="BuyerMiddleName"/></Own1MiddleName>
      <OwnAddress1><xsl:value-of select="BuyerStreet"/></OwnAddress1>
      <OwnDwellAddress1><xsl:value-of select="BuyerStreet2"/></OwnDwellAddress1>
      <OwnZIP><xsl:value-of select="BuyerZip"/></OwnZIP>
      <OwnCity><xsl:value-of select="BuyerCity"/></OwnCity>
      <OwnState><xsl:value-of select="BuyerState"/></OwnState>
      <OwnCounty><xsl:value-of select="BuyerCounty"/></OwnCounty>
      <Own2Type><xsl:value-of select="CoBuyerType"/></Own2Type>
      <Own2Character><xsl:value-of select="CoBuyerLicense"/></Own2Character>
      <OwnA2Suffix><xsl:value-of select="CoBuyerBirthDate"/></OwnA2Suffix>
      <Own2LastName><xsl:value-of select="CoBuyerLastName"/></Own2LastName>
      <Own2FirstName><xsl:value-of select="CoBuyerFirstName"/></Own2FirstName>
      <Own2MiddleName><xsl:value-of select="CoBuyerMiddleName"/></Own2MiddleName>
      <Lien2MiddleName><xsl:value-of select="CoBuyerZip"/></Lien2MiddleName>
      <Lien1LastName><xsl:value-of select="LienholderName"/></Lien1LastName>
      <Lease1Id><xsl:value-of select="LienholderStreet"/></Lease1Id>
      <Lien1City><xsl:value-of select="LienholderCity"/></Lien1City>
      <Lien1State><xsl:value-of select="LienholderState"/></Lien1State>
      <Lien1ZIP><xsl:value-of select="LienholderZip"/></Lien1ZIP>
      <Lien1Date><xsl:value-of select="LienDate"/></Lien1Date>
      <VehicleStatus><xsl:value-of select="NewUsed"/></VehicleStatus>
      <VehVIN><xsl:value-of select="Vin"/></VehVIN>
      <VehOdomStatus><xsl:value-of select="OdometerStatus"/></VehOdomStatus>
      <VehOdom><xsl:value-of select="Odometer"/></VehOdom>
      <NotaryDate><xsl:value-of select="ContractDate"/></NotaryDate>
      <Cost><xsl:value-of select="CashPrice"/></Cost>
      <TradeVIN><xsl:value-of select="TradeVin"/></TradeVIN>
      <TradeAmount><xsl:value-of select="TradeAllowance"/></TradeAmount>
      <Plate><xsl:value-of select="PlateNumber"/></Plate>
      <xsl:if test="DealType = 'L'">
        <OwnCheck>Y</OwnCheck>
        <LeaseNameType><xsl:value-of select="LessorType"/></LeaseNameType>
        <InsAgent><xsl:value-of select="LessorName"/></InsAgent>
        <LeaseAddress><xsl:value-of select="LessorStreet"/></LeaseAddress>
        <LeaseCity><xsl:value-of select="LessorCity"/></LeaseCity>
        <LeaseState><xsl:value-of select="LessorState"/></LeaseState>
        <LeaseZIP><xsl:value-of select="LessorZip"/></LeaseZIP>
        <Lease1Character><xsl:value-of select="LessorFein"/></Lease1Character>
      </xsl:if>
    </REGT>
  </xsl:template>
</xsl:stylesheet>
